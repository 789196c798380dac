/*
 * Turns SIGINT and SIGTERM into a flag and a byte in a pipe while an InterruptWatch lives. The
 * flag tells loops to stop, and the byte ends a pause in WaitForWake early.
 */
#include "cli/interrupt_wake.h"
#include "cli/interrupt_watch.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace orvalenctl {

namespace {

// The handler may touch only lock-free atomics and write(), so the wake-up
// travels through a pipe the sleeper polls.
using detail::g_interrupted;
int g_wakeRead = -1;
int g_wakeWrite = -1;
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

extern "C" void OnInterrupt(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    g_interrupted.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wakeWrite, &byte, 1);
    errno = savedErrno;
}

void OpenWakePipe()
{
    // Without a pipe both descriptors stay -1: poll() skips a negative descriptor and simply waits
    // out the timeout, while the flag still works.
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    // Non-blocking, so that a full pipe cannot hang the handler.
    for (int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    g_wakeRead = fds[0];
    g_wakeWrite = fds[1];
}

} // namespace

InterruptWatch::InterruptWatch()
{
    g_interrupted.store(false);
    OpenWakePipe();
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &g_previousInt);
    ::sigaction(SIGTERM, &action, &g_previousTerm);
}

InterruptWatch::~InterruptWatch()
{
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    // Closed only after the old handlers are back, so OnInterrupt finds its pipe open.
    for (int* fd : {&g_wakeRead, &g_wakeWrite}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

namespace detail {

void WaitForWake(std::chrono::milliseconds timeout)
{
    // The byte is not read, so later waits under the same watch return at once too.
    pollfd wake{g_wakeRead, POLLIN, 0};
    ::poll(&wake, 1, static_cast<int>(timeout.count()));
}

} // namespace detail

} // namespace orvalenctl
