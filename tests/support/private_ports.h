#pragma once
#include <optional>
#include <string>

#include "sim/virtual_repeater.h"
#include "support/temp_folder.h"

namespace testsupport {

// An environment variable set (or removed, for nullopt) for the life of the
// object, then put back as it was.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// Port discovery that sees the machine's real ports and only those virtual
// repeaters the test publishes, not those of other tests running meanwhile:
// XDG_RUNTIME_DIR points at a folder of its own while the object lives, and
// ORVALEN_PORT is unset, so a tool run without --port looks for itself.
class PrivatePortList {
public:
    PrivatePortList();

    // Host options that publish a device's port in this list as `name`.
    static sim::HostOptions Published(const std::string& name);

private:
    TempFolder runtime_;
    ScopedEnv runtimeVariable_;
    ScopedEnv portVariable_;
};

} // namespace testsupport
