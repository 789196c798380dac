/*
 * Switches on the serial driver's low-latency flag on Linux and reports a refusal on other
 * systems.
 */
#include "link/posix/low_latency.h"

#include <sys/ioctl.h>

#if defined(__linux__)
#include <linux/serial.h>
#endif

LowLatencyRequest RequestLowLatency(int fd)
{
#if defined(__linux__)
    serial_struct settings{};
    if (ioctl(fd, TIOCGSERIAL, &settings) != 0)
        return LowLatencyRequest::Refused;
    if (settings.flags & ASYNC_LOW_LATENCY)
        return LowLatencyRequest::AlreadyOn;
    // Added to the settings just read, because the call below writes the whole structure back.
    settings.flags |= ASYNC_LOW_LATENCY;
    if (ioctl(fd, TIOCSSERIAL, &settings) != 0)
        return LowLatencyRequest::Refused;
    return LowLatencyRequest::Granted;
#else
    (void)fd;
    return LowLatencyRequest::Refused;
#endif
}
