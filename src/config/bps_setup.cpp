/*
 * Derives the bit rate and sampling point from a packed bit-timing word, judges whether the word
 * is usable, packs new words and prints the results. Validation and display share the same two
 * calculations, so a word is judged by the figures the user sees before rounding. ComposeBpsSetup
 * packs without judging; its callers must run IsValidBpsSetup themselves.
 */
#include "config/bps_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kMinBitRate = 10000.0f;
constexpr float kMaxBitRate = 1000000.0f;
constexpr float kMinSamplingPoint = 50.0f;
constexpr float kMaxSamplingPoint = 100.0f;

std::string PrintOneDecimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// True when value * 10 is exactly an integer plus one half. fma gives the
// rounding error of the product, so a value merely near a half does not count.
bool IsExactHalfTenth(double value, double& scaled)
{
    scaled = value * 10.0;
    if (std::fma(value, 10.0, -scaled) != 0.0)
        return false;
    // 11.25 scales to 112.5, leaving exactly 0.5 above its floor.
    return scaled - std::floor(scaled) == 0.5;
}

} // namespace

float BpsBitRate(UserBpsSetup word)
{
    // BRP 3, TS1 13 and TS2 2 give 36000000 / 4 / 18 = 500000. Neither divisor can be zero, as BRP
    // + 1 is at least 1 and the quanta at least 3.
    const double rate = static_cast<double>(kCanClockHz) / (BpsBrp(word) + 1) / BpsQuantaPerBit(word);
    return static_cast<float>(rate);
}

float BpsSamplingPoint(UserBpsSetup word)
{
    const double point = static_cast<double>(BpsTs1(word) + 2) / BpsQuantaPerBit(word) * 100.0;
    return static_cast<float>(point);
}

bool IsValidBpsSetup(UserBpsSetup word)
{
    if (BpsBrp(word) == 0 || BpsTs1(word) == 0 || BpsTs2(word) == 0)
        return false;
    if (BpsTs1(word) <= BpsTs2(word))
        return false;
    // Both limits are inclusive, so exactly 10 kbit/s and exactly 1 Mbit/s pass.
    const float rate = BpsBitRate(word);
    if (rate < kMinBitRate || rate > kMaxBitRate)
        return false;
    const float point = BpsSamplingPoint(word);
    return point >= kMinSamplingPoint && point <= kMaxSamplingPoint;
}

UserBpsSetup ComposeBpsSetup(int brp, int ts1, int ts2)
{
    // Values too large for a field are cut, not refused: a BRP of 1024 becomes 0, which
    // IsValidBpsSetup then rejects.
    const unsigned brpField = static_cast<unsigned>(brp) & 0x3FFu;
    const unsigned ts1Field = static_cast<unsigned>(ts1) & 0xFu;
    const unsigned ts2Field = static_cast<unsigned>(ts2) & 0x7u;
    // One less than TS2, at most 3: TS2 2 gives 1 and TS2 5 gives 3. Zero is handled apart because
    // 0 − 1 would wrap around.
    const unsigned sjw = ts2Field <= 1 ? 0u : std::min(ts2Field - 1, 3u);
    return brpField | (ts1Field << 10) | (ts2Field << 14) | (sjw << 17);
}

std::string FormatOneDecimal(double value)
{
    // printf rounds an exact half to even (11.25 -> 11.2); the device tool
    // always showed such values rounded up.
    double scaled = 0.0;
    // For 11.25 the floor of 112.5 is 112, so 113 / 10 prints as 11.3.
    if (IsExactHalfTenth(value, scaled))
        return PrintOneDecimal((std::floor(scaled) + 1.0) / 10.0);
    return PrintOneDecimal(value);
}

std::string FormatCanBps(UserBpsSetup word)
{
    return FormatOneDecimal(static_cast<double>(BpsBitRate(word)) / 1000.0) + " Kbps";
}

std::string FormatSamplingPoint(UserBpsSetup word)
{
    return FormatOneDecimal(static_cast<double>(BpsSamplingPoint(word))) + " %";
}

std::string FormatBpsSetup(UserBpsSetup word)
{
    return FormatCanBps(word) + ",  " + FormatSamplingPoint(word);
}
