#pragma once
#include <cstdint>
#include <string>

// One User BPS entry packed as the repeater's CAN controller takes it:
// BRP in bits 0-9, TS1 in 10-13, TS2 in 14-16, the jump-width code in 17-18,
// and bit 31 telling whether the entry holds a setting at all. 0 is empty.
using UserBpsSetup = uint32_t;

inline constexpr UserBpsSetup kBpsSetFlag = 0x80000000u;
// The bits the fields above name. The repeater keeps bits 19-30 as it was
// given them, so a word read from it may carry some.
inline constexpr UserBpsSetup kBpsFieldBits = kBpsSetFlag | 0x7FFFFu;

// The repeater's CAN controller clock.
inline constexpr uint32_t kCanClockHz = 36000000;

constexpr unsigned BpsBrp(UserBpsSetup word) { return word & 0x3FFu; }
constexpr unsigned BpsTs1(UserBpsSetup word) { return (word >> 10) & 0xFu; }
constexpr unsigned BpsTs2(UserBpsSetup word) { return (word >> 14) & 0x7u; }
constexpr unsigned BpsSjw(UserBpsSetup word) { return (word >> 17) & 0x3u; }
constexpr bool IsBpsSet(UserBpsSetup word) { return (word & kBpsSetFlag) != 0; }

// Time quanta per bit: the sync quantum plus both segments.
constexpr unsigned BpsQuantaPerBit(UserBpsSetup word) { return BpsTs1(word) + BpsTs2(word) + 3; }

// Bit rate in bit/s and sampling point in per cent, both worked out in double
// precision and kept in single precision, as the device tool always showed them.
float BpsBitRate(UserBpsSetup word);
float BpsSamplingPoint(UserBpsSetup word);

// Ignores bits 17-31: the set flag is the caller's concern.
bool IsValidBpsSetup(UserBpsSetup word);

// The set flag stays clear; the caller adds it when an entry is accepted.
UserBpsSetup ComposeBpsSetup(int brp, int ts1, int ts2);

// "500.0 Kbps"
std::string FormatCanBps(UserBpsSetup word);
// "77.8 %"
std::string FormatSamplingPoint(UserBpsSetup word);
// "500.0 Kbps,  77.8 %"
std::string FormatBpsSetup(UserBpsSetup word);

// One decimal, a value exactly halfway between two tenths rounded up.
std::string FormatOneDecimal(double value);
