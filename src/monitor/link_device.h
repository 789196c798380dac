#pragma once
#include <string>

#include "link/identification.h"

// The device at the other end of a link as the window knows it after Open:
// the port and what the repeater said it is. A counter history and a counter
// log belong to one of these.
struct LinkDevice {
    std::string port;
    DeviceIdentity identity;
};

inline bool SameDevice(const LinkDevice& a, const LinkDevice& b)
{
    const DeviceIdentity& x = a.identity;
    const DeviceIdentity& y = b.identity;
    return a.port == b.port && x.versionMajor == y.versionMajor && x.versionMinor == y.versionMinor &&
           x.productCode == y.productCode && x.firmwareKind == y.firmwareKind;
}
