#pragma once
#include <string>

namespace sim {

// A link in the per-user folder of published simulator ports, named after this
// process ("<pid>" or "<pid>-<name>") and pointing at the port, so the desktop
// program can list the ports of simulators that are still alive.
class PortPublication {
public:
    PortPublication() = default;
    ~PortPublication();
    PortPublication(const PortPublication&) = delete;
    PortPublication& operator=(const PortPublication&) = delete;

    bool Publish(const std::string& portPath, const std::string& name);
    void Withdraw();
    const std::string& LinkPath() const { return linkPath_; }

private:
    std::string linkPath_;
};

} // namespace sim
