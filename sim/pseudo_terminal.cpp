#include "sim/pseudo_terminal.h"

#include <array>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {
namespace {

// A fresh pseudo-terminal echoes and turns 0x0D into 0x0A; a device line
// does neither, so the slave goes raw before anyone can send a byte.
bool MakeRaw(int fd)
{
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

std::string SlaveName(int master)
{
    std::array<char, 128> name{};
    if (ptsname_r(master, name.data(), name.size()) != 0)
        return {};
    return name.data();
}

} // namespace

PseudoTerminal::~PseudoTerminal()
{
    Close();
}

bool PseudoTerminal::Open()
{
    Close();
    master_.Reset(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master_.IsValid())
        return false;
    slavePath_ = SlaveName(master_.Get());
    const bool ready = grantpt(master_.Get()) == 0 && unlockpt(master_.Get()) == 0 && !slavePath_.empty();
    if (ready)
        slave_.Reset(open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!slave_.IsValid() || !MakeRaw(slave_.Get()) || fcntl(master_.Get(), F_SETFL, O_NONBLOCK) != 0) {
        Close();
        return false;
    }
    return true;
}

// Closing the master hangs up the line: the host's next read or poll sees it.
void PseudoTerminal::Close()
{
    master_.Reset();
    slave_.Reset();
}

} // namespace sim
