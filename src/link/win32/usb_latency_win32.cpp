#include "link/usb_latency.h"

// The Windows driver keeps its latency timer in the port's Advanced settings
// of the Device Manager, out of a program's reach; README says where.
std::string LatencyTimerPath(const std::string&, const std::string&)
{
    return {};
}

int ReadLatencyTimer(const std::string&, const std::string&)
{
    return kLatencyTimerUnknown;
}
