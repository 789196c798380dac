/*
 * Judges a latency timer value and supplies the udev rule that lowers it.
 */
#include "link/usb_latency.h"

bool LatencyTimerSlowsExchanges(int latencyTimerMs)
{
    // An unknown timer, -1, gives false too.
    return latencyTimerMs > kLatencyTimerWantedMs;
}

std::string LatencyUdevRule()
{
    return "ACTION==\"add\", SUBSYSTEM==\"usb-serial\", ATTR{latency_timer}=\"1\"";
}
