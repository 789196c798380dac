#pragma once
#include <cstdint>

// Exit status of orvalenctl; scripts depend on these numbers.
inline constexpr int kExitOk = 0;
inline constexpr int kExitPortUnavailable = 1; // the port could not be opened; nothing sent
inline constexpr int kExitUsage = 2;           // bad usage, argument or input file; nothing sent
// 3, 4 and 5 are the result code of the failed exchange (no answer, bad answer, bad header).
inline constexpr int kExitRefused = 6; // the device answered but refused, or is not this product
