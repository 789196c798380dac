/*
 * Scores every valid bit-timing word against a target and sorts the words by closeness.
 * RankBitTimings walks all field combinations, MakeCandidate gives each valid word its two errors
 * as integer fractions, and RanksBefore compares those by cross multiplication, so rounding cannot
 * change the order. Floating point enters only in the functions that prepare a candidate for
 * display.
 */
#include "config/bit_timing_search.h"

#include <algorithm>
#include <cstdio>

namespace {

// Field ranges of the word; IsValidBpsSetup decides which combinations count.
constexpr unsigned kBrpFieldMax = 0x3FF;
constexpr unsigned kTs1FieldMax = 0xF;
constexpr unsigned kTs2FieldMax = 0x7;

constexpr uint64_t kMilliPerUnit = 1000;
constexpr uint64_t kPerCentMilli = 100 * kMilliPerUnit;

std::string Printed(const char* format, double value)
{
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The operands are unsigned, so the smaller is taken from the larger; the plain difference could
// wrap around.
uint64_t Distance(uint64_t a, uint64_t b)
{
    return a > b ? a - b : b - a;
}

// |kCanClockHz / clocksPerBit − target| in bit/s × 1000, as the target is:
// |kCanClockHz × 1000 − target × clocksPerBit| / clocksPerBit.
ExactFraction RateError(uint32_t clocksPerBit, uint32_t targetMilli)
{
    // 36000000 × 1000 does not fit 32 bits, hence the wide type. With 432 clocks and a target of
    // 83333333 the scaled values differ by 144, an error of 144/432, a third of a thousandth of a
    // bit/s.
    const uint64_t rateScaled = uint64_t{kCanClockHz} * kMilliPerUnit;
    const uint64_t targetScaled = uint64_t{targetMilli} * clocksPerBit;
    return {Distance(rateScaled, targetScaled), clocksPerBit};
}

// |100 × (TS1 + 2) / N − target| in per cent × 1000, as the target is.
ExactFraction SamplingPointError(UserBpsSetup word, uint32_t targetMilli)
{
    const uint64_t quanta = BpsQuantaPerBit(word);
    // TS1 + 2 is the sync quantum plus the first segment's TS1 + 1 quanta. TS1 13 and TS2 2 give
    // 15 of 18 quanta; against 75000 the error is (1500000 − 1350000) / 18, about 8.33 %.
    const uint64_t pointScaled = uint64_t{BpsTs1(word) + 2} * kPerCentMilli;
    return {Distance(pointScaled, uint64_t{targetMilli} * quanta), quanta};
}

BitTimingCandidate MakeCandidate(UserBpsSetup word, const BitTimingTarget& target)
{
    BitTimingCandidate candidate;
    candidate.word = word;
    // The divider is one more than its field: BRP 3 with 18 quanta makes 4 × 18 = 72 clocks, which
    // is 500 kbit/s.
    candidate.clocksPerBit = (BpsBrp(word) + 1) * BpsQuantaPerBit(word);
    candidate.rateError = RateError(candidate.clocksPerBit, target.bitRateMilli);
    candidate.samplingPointError = SamplingPointError(word, target.samplingPointMilli);
    return candidate;
}

} // namespace

bool operator<(const ExactFraction& a, const ExactFraction& b)
{
    // Cross multiplication keeps the order only because denominators are positive.
    return a.numerator * b.denominator < b.numerator * a.denominator;
}

bool operator==(const ExactFraction& a, const ExactFraction& b)
{
    // Compares values, not parts: 144/432 equals 1/3, as both products are 432.
    return a.numerator * b.denominator == b.numerator * a.denominator;
}

// Each later rule counts only when all earlier ones tie. std::sort needs a strict order, so a
// candidate must never rank before itself.
bool RanksBefore(const BitTimingCandidate& a, const BitTimingCandidate& b)
{
    if (!(a.rateError == b.rateError))
        return a.rateError < b.rateError;
    if (!(a.samplingPointError == b.samplingPointError))
        return a.samplingPointError < b.samplingPointError;
    if (BpsQuantaPerBit(a.word) != BpsQuantaPerBit(b.word))
        return BpsQuantaPerBit(a.word) > BpsQuantaPerBit(b.word);
    if (BpsBrp(a.word) != BpsBrp(b.word))
        return BpsBrp(a.word) < BpsBrp(b.word);
    // Equally far on both sides of the target point: the later point
    // leaves more room for propagation delay on a long bus.
    return BpsTs1(a.word) > BpsTs1(b.word);
}

std::vector<BitTimingCandidate> RankBitTimings(const BitTimingTarget& target)
{
    std::vector<BitTimingCandidate> candidates;
    // Tries all 1024 × 16 × 8 = 131072 combinations. The loop limits match the masks in
    // ComposeBpsSetup, so no word turns up twice.
    for (unsigned brp = 0; brp <= kBrpFieldMax; ++brp) {
        for (unsigned ts1 = 0; ts1 <= kTs1FieldMax; ++ts1) {
            for (unsigned ts2 = 0; ts2 <= kTs2FieldMax; ++ts2) {
                const UserBpsSetup word =
                    ComposeBpsSetup(static_cast<int>(brp), static_cast<int>(ts1), static_cast<int>(ts2));
                if (IsValidBpsSetup(word))
                    candidates.push_back(MakeCandidate(word, target));
            }
        }
    }
    std::sort(candidates.begin(), candidates.end(), RanksBefore);
    return candidates;
}

double CandidateBitRate(const BitTimingCandidate& candidate)
{
    // Without the cast this would be an integer division and drop the fraction of the rate.
    return static_cast<double>(kCanClockHz) / candidate.clocksPerBit;
}

double CandidateSamplingPoint(const BitTimingCandidate& candidate)
{
    return 100.0 * (BpsTs1(candidate.word) + 2) / BpsQuantaPerBit(candidate.word);
}

double CandidateRateErrorPercent(const BitTimingCandidate& candidate, const BitTimingTarget& target)
{
    // Serves as the divisor below, so the target rate must not be zero.
    const double wanted = target.bitRateMilli / 1000.0;
    return (CandidateBitRate(candidate) - wanted) / wanted * 100.0;
}

std::string FormatCandidateBitRate(const BitTimingCandidate& candidate)
{
    return Printed("%.3f", CandidateBitRate(candidate));
}

std::string FormatCandidateRateError(const BitTimingCandidate& candidate, const BitTimingTarget& target)
{
    // A met rate reads 0, never -0.0000 or +0.0000.
    if (candidate.rateError.numerator == 0)
        return "0";
    // A near miss can still print as +0.0000, which sets it apart from the plain "0" of an exact
    // hit.
    return Printed("%+.4f", CandidateRateErrorPercent(candidate, target));
}

std::string FormatCandidateSamplingPoint(const BitTimingCandidate& candidate)
{
    return Printed("%.2f", CandidateSamplingPoint(candidate));
}
