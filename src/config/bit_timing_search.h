#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/bps_setup.h"

// Finds the bit-timing words that come closest to a wanted bit rate and
// sampling point, so nobody has to try BRP/TS1/TS2 by hand. Every comparison
// is exact: rates and points are fractions, never floating point.

// The middle of the 70-80 % band the User BPS dialog advises, in per cent × 1000.
inline constexpr uint32_t kDefaultSamplingPointMilli = 75000;

struct BitTimingTarget {
    uint32_t bitRateMilli = 0; // bit/s × 1000
    uint32_t samplingPointMilli = kDefaultSamplingPointMilli; // per cent × 1000
};

// A non-negative fraction. The search keeps both parts small enough that a
// cross product fits in 64 bits for any target the struct above can hold.
struct ExactFraction {
    uint64_t numerator = 0;
    uint64_t denominator = 1;
};

bool operator<(const ExactFraction& a, const ExactFraction& b);
bool operator==(const ExactFraction& a, const ExactFraction& b);

struct BitTimingCandidate {
    UserBpsSetup word = 0;        // as ComposeBpsSetup gives it: jump-width code set, set flag clear
    uint32_t clocksPerBit = 0;    // (BRP + 1) × quanta per bit; the rate is kCanClockHz / clocksPerBit
    ExactFraction rateError;          // |rate − target| in bit/s × 1000
    ExactFraction samplingPointError; // |point − target| in per cent × 1000
};

// Every word that passes IsValidBpsSetup, best first: the smaller bit-rate
// error, then the smaller sampling-point error, then more quanta per bit
// (finer resynchronisation), then the smaller BRP, and last the later
// sampling point, so the order is total and the same on every run.
std::vector<BitTimingCandidate> RankBitTimings(const BitTimingTarget& target);

// The same order as RankBitTimings, for one pair.
bool RanksBefore(const BitTimingCandidate& a, const BitTimingCandidate& b);

// For showing a candidate; the ranking never uses these.
double CandidateBitRate(const BitTimingCandidate& candidate);
double CandidateSamplingPoint(const BitTimingCandidate& candidate);
// Signed: positive when the candidate runs faster than the target.
double CandidateRateErrorPercent(const BitTimingCandidate& candidate, const BitTimingTarget& target);

// The same three as texts, as both front ends show them: "83333.333",
// "+0.0010" ("0" when the rate is met exactly), "75.00".
std::string FormatCandidateBitRate(const BitTimingCandidate& candidate);
std::string FormatCandidateRateError(const BitTimingCandidate& candidate, const BitTimingTarget& target);
std::string FormatCandidateSamplingPoint(const BitTimingCandidate& candidate);
