#include "pseudo_terminal.h"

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
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return false;
    slavePath_ = SlaveName(master_);
    const bool ready = grantpt(master_) == 0 && unlockpt(master_) == 0 && !slavePath_.empty();
    if (ready)
        slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0 || !MakeRaw(slave_) || fcntl(master_, F_SETFL, O_NONBLOCK) != 0) {
        Close();
        return false;
    }
    return true;
}

// Closing the master hangs up the line: the host's next read or poll sees it.
void PseudoTerminal::Close()
{
    if (master_ >= 0)
        close(master_);
    if (slave_ >= 0)
        close(slave_);
    master_ = -1;
    slave_ = -1;
}

} // namespace sim
