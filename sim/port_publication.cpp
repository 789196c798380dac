#include "sim/port_publication.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "link/port_discovery.h"

namespace sim {
namespace {

bool MakeFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    return false;
}

std::string LinkName(const std::string& name)
{
    std::string link = std::to_string(getpid());
    if (!name.empty())
        link += "-" + name;
    return link;
}

} // namespace

PortPublication::~PortPublication()
{
    Withdraw();
}

bool PortPublication::Publish(const std::string& portPath, const std::string& name)
{
    Withdraw();
    const std::string folder = SimulatorPublishFolder();
    if (folder.empty() || !MakeFolder(folder))
        return false;
    const std::string link = folder + "/" + LinkName(name);
    // A link of this name can only be left over from an earlier process that
    // had our pid, so it is stale.
    unlink(link.c_str());
    if (symlink(portPath.c_str(), link.c_str()) != 0)
        return false;
    linkPath_ = link;
    return true;
}

void PortPublication::Withdraw()
{
    if (linkPath_.empty())
        return;
    unlink(linkPath_.c_str());
    linkPath_.clear();
}

} // namespace sim
