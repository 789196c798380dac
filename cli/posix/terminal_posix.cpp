/*
 * Asks the system whether standard error is a terminal and how wide, assuming 80 columns when it
 * gives no width.
 */
#include "cli/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace orvalenctl {

bool StderrIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

int TerminalColumns()
{
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

} // namespace orvalenctl
