#pragma once
#include <string>

namespace orvalenctl {

// Help texts are written with Linux's names; on Windows a user sees Windows'
// own in their place (COM5 for /dev/ttyUSB0, %ORVALEN_PORT% for
// $ORVALEN_PORT, set "ORVALEN_PORT=COM5" && ... for a variable set before a
// command, an image under C:\), elsewhere the text as it is.
std::string ForThisSystem(std::string text);

} // namespace orvalenctl
