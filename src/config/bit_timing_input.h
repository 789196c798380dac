#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// What a person types for the bit-timing search: "83.333k", "500000", "1M"
// for a rate, "75" or "87.5 %" for a sampling point. Kept exact, in
// thousandths, the unit the search works in.

enum class NumberInput {
    Ok,
    NotANumber,
    TooFine,    // more decimals than a thousandth of the unit
    OutOfRange, // outside what the bit-timing word can reach
};

// 10 kbit/s to 1 Mbit/s, the range every valid word lies in; an optional k
// or M (either case) multiplies by 1000 or 1000000.
NumberInput ParseBitRate(std::string_view text, uint32_t& bitRateMilli);

// 50 % to 100 %, with or without the per-cent sign.
NumberInput ParseSamplingPoint(std::string_view text, uint32_t& samplingPointMilli);

// "83333.333" or "500000": a thousandths value without trailing zeros.
std::string FormatMilli(uint64_t milli);
