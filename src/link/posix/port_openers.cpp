/*
 * Scans the process folders for others that have a given character device open. Each numeric
 * folder's descriptors are filtered by link text first, then compared by device number. For a
 * pseudo-terminal the scan also looks for its master, and a process holding that is dropped even
 * if it has the device open too. What cannot be read is passed over, so an empty result does not
 * prove that nobody has the device.
 */
#include "link/posix/port_openers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Unix98 pseudo-terminal slaves and their shared master multiplexer.
constexpr unsigned kFirstPtySlaveMajor = 136;
constexpr unsigned kLastPtySlaveMajor = 143;
constexpr unsigned kPtmxMajor = 5;
constexpr unsigned kPtmxMinor = 2;

// Lets the handle close the folder on each way out, early returns included.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

std::optional<int> PtyIndexOf(dev_t rdev)
{
    const unsigned major = ::major(rdev);
    if (major < kFirstPtySlaveMajor || major > kLastPtySlaveMajor)
        return std::nullopt;
    // Each major number covers 256 terminals: major 137 with minor 3 is terminal 259.
    return static_cast<int>((major - kFirstPtySlaveMajor) * 256 + ::minor(rdev));
}

std::optional<pid_t> PidOf(const char* name)
{
    char* end = nullptr;
    const long pid = std::strtol(name, &end, 10);
    // The first character must be 1 to 9 because strtol would accept blanks and signs, and the end
    // must be reached, so "self" and "12ab" are both turned down.
    if (*name < '1' || *name > '9' || *end != '\0' || pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

std::string ProgramOf(const std::string& processDir)
{
    std::ifstream comm(processDir + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// The pseudo-terminal a master descriptor serves, from its fdinfo.
std::optional<int> MasterIndex(const std::string& processDir, const char* fd)
{
    std::ifstream info(processDir + "/fdinfo/" + fd);
    const std::string key = "tty-index:";
    for (std::string line; std::getline(info, line);) {
        // atoi skips the blanks between the colon and the number.
        if (line.compare(0, key.size(), key) == 0)
            return std::atoi(line.c_str() + key.size());
    }
    return std::nullopt;
}

struct Holdings {
    bool device = false;    // holds the device itself
    bool farEnd = false;    // holds the master of that pseudo-terminal
};

// Only a path under /dev can name a device; sockets, pipes, anonymous
// inodes and plain files are passed over without a stat, which is where a
// scan of every process's descriptors spends its time.
bool MayBeDevice(int fdDir, const char* name)
{
    // Room for the five characters compared and one more; readlinkat cuts off longer targets and
    // adds no terminator.
    char target[6];
    const ssize_t length = ::readlinkat(fdDir, name, target, sizeof target);
    return length >= 5 && std::string_view(target, 5) == "/dev/";
}

Holdings HoldingsOf(const std::string& processDir, dev_t rdev, std::optional<int> ptyIndex)
{
    Holdings found;
    const std::string fdPath = processDir + "/fd";
    const DirHandle dir(::opendir(fdPath.c_str()));
    if (!dir)
        return found; // another user's process: not ours to see
    const int fdDir = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.' || !MayBeDevice(fdDir, entry->d_name))
            continue;
        struct stat info {};
        // Flag 0 follows the link to the open device itself. The stat can fail when the descriptor
        // was closed since it was listed.
        if (::fstatat(fdDir, entry->d_name, &info, 0) != 0 || !S_ISCHR(info.st_mode))
            continue;
        // Device numbers are compared, not paths, so another name for the same device matches as
        // well.
        if (info.st_rdev == rdev)
            found.device = true;
        else if (ptyIndex && info.st_rdev == ::makedev(kPtmxMajor, kPtmxMinor) &&
                 MasterIndex(processDir, entry->d_name) == ptyIndex)
            found.farEnd = true;
    }
    return found;
}

} // namespace

std::vector<PortOpener> FindPortOpeners(dev_t rdev, const std::string& procRoot)
{
    std::vector<PortOpener> openers;
    const DirHandle dir(::opendir(procRoot.c_str()));
    if (!dir)
        return openers;
    const std::optional<int> ptyIndex = PtyIndexOf(rdev);
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::optional<pid_t> pid = PidOf(entry->d_name);
        // Skips entries that are not processes, and this process, whose own descriptor would
        // otherwise match.
        if (!pid || *pid == self)
            continue;
        const std::string processDir = procRoot + "/" + entry->d_name;
        const Holdings holdings = HoldingsOf(processDir, rdev, ptyIndex);
        // Decided after the whole descriptor scan, since the master may be listed after the
        // device.
        if (holdings.device && !holdings.farEnd)
            openers.push_back({*pid, ProgramOf(processDir)});
    }
    return openers;
}
