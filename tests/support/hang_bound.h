#pragma once
#include <algorithm>
#include <chrono>

namespace testsupport {

// The longest a real wait of `expected` may take before a test calls it a
// hang: several times the wait, and never under ten seconds, so a machine
// busy with other builds still passes and only a wait that never ends (or
// one sat out twice over) fails. Exact lengths of time-outs are checked on
// the scripted line's clock, not here.
constexpr std::chrono::milliseconds HangBound(std::chrono::milliseconds expected)
{
    return std::max(5 * expected, std::chrono::milliseconds(10000));
}

} // namespace testsupport
