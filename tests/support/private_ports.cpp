/*
 * Sets or removes environment variables for the life of an object, and uses that to give port
 * discovery a runtime folder of its own.
 */
#include "support/private_ports.h"

#include <cstdlib>

namespace testsupport {

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name))
{
    // Copied before the change. A variable that was unset leaves saved_ without a value, which
    // tells the destructor to remove it again.
    if (const char* now = std::getenv(name_.c_str()))
        saved_ = now;
    if (value)
        ::setenv(name_.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv()
{
    if (saved_)
        ::setenv(name_.c_str(), saved_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

PrivatePortList::PrivatePortList()
    : runtimeVariable_("XDG_RUNTIME_DIR", runtime_.Path().string()), portVariable_("ORVALEN_PORT", std::nullopt)
{
}

sim::HostOptions PrivatePortList::Published(const std::string& name)
{
    sim::HostOptions host;
    host.publish = true;
    host.publishName = name;
    return host;
}

} // namespace testsupport
