#pragma once
#include <chrono>
#include <cstdio>
#include <string>

namespace orvalenctl {

// "12.3 s": how long a port's work took, in live lines and the summary.
inline std::string ElapsedText(std::chrono::duration<double> elapsed)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", elapsed.count());
    return text;
}

} // namespace orvalenctl
