/*
 * Reads typed decimal numbers into whole thousandths and prints such values back. Both public
 * parsers trim the text, take off an optional suffix and let ParseScaled build the integer;
 * InRange then applies the limits and writes the caller's result only on success. The arithmetic
 * is all on integers, so a number that does not fit the scale exactly is refused instead of
 * rounded.
 */
#include "config/bit_timing_input.h"

#include <cctype>

namespace {

constexpr uint64_t kMilli = 1000;
constexpr uint64_t kMinBitRateMilli = 10000 * kMilli;
// In thousandths this is 1000000000, which still fits 32 bits; the narrowing in InRange depends on
// that.
constexpr uint64_t kMaxBitRateMilli = 1000000 * kMilli;
constexpr uint64_t kMinSamplingPointMilli = 50 * kMilli;
constexpr uint64_t kMaxSamplingPointMilli = 100 * kMilli;
// Far above every range here; a value is never multiplied past it, so ten
// times it stays far below overflow however the digits and the scale fall.
constexpr uint64_t kLargestNumber = 1000000000000ull;

std::string_view Trim(std::string_view text)
{
    // isspace is undefined for negative values other than EOF, hence the cast before a char that
    // may be signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits with at most one decimal point, scaled by 10^scale without rounding:
// a non-zero digit beyond the scale makes the number too fine.
NumberInput ParseScaled(std::string_view text, int scale, uint64_t& value)
{
    value = 0;
    bool anyDigit = false;
    bool afterPoint = false;
    int decimals = 0;
    for (char c : text) {
        // Only the first point is taken here; a second one fails the digit test below and makes
        // the text no number.
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c))
            return NumberInput::NotANumber;
        anyDigit = true;
        // Zeros past the scale change nothing and are skipped: with scale 3, "1.2340" passes while
        // "1.2345" is too fine.
        if (afterPoint && decimals == scale) {
            if (c != '0')
                return NumberInput::TooFine;
            continue;
        }
        if (value > kLargestNumber)
            return NumberInput::OutOfRange;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        decimals += afterPoint ? 1 : 0;
    }
    // Catches an empty text, a lone point and a suffix with nothing before it.
    if (!anyDigit)
        return NumberInput::NotANumber;
    // Supplies the decimals that were not typed: "83.333" at scale 6 arrives as 83333 with three
    // decimals and leaves as 83333000.
    for (; decimals < scale; ++decimals) {
        if (value > kLargestNumber)
            return NumberInput::OutOfRange;
        value *= 10;
    }
    return NumberInput::Ok;
}

// Passes an earlier failure through unchanged and leaves `out` untouched unless the value is
// accepted.
NumberInput InRange(NumberInput parsed, uint64_t value, uint64_t min, uint64_t max, uint32_t& out)
{
    if (parsed != NumberInput::Ok)
        return parsed;
    if (value < min || value > max)
        return NumberInput::OutOfRange;
    out = static_cast<uint32_t>(value);
    return NumberInput::Ok;
}

} // namespace

NumberInput ParseBitRate(std::string_view text, uint32_t& bitRateMilli)
{
    text = Trim(text);
    int scale = 3; // thousandths of a bit/s
    if (!text.empty()) {
        const char suffix = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
        if (suffix == 'k' || suffix == 'm') {
            // The suffix moves the decimal point instead of multiplying afterwards, so "83.333k"
            // may carry six decimals and stays exact. The second trim allows a space before the
            // letter, as in "500 k".
            scale += suffix == 'k' ? 3 : 6;
            text = Trim(text.substr(0, text.size() - 1));
        }
    }
    uint64_t value = 0;
    const NumberInput parsed = ParseScaled(text, scale, value);
    return InRange(parsed, value, kMinBitRateMilli, kMaxBitRateMilli, bitRateMilli);
}

NumberInput ParseSamplingPoint(std::string_view text, uint32_t& samplingPointMilli)
{
    text = Trim(text);
    if (!text.empty() && text.back() == '%')
        text = Trim(text.substr(0, text.size() - 1));
    uint64_t value = 0;
    const NumberInput parsed = ParseScaled(text, 3, value);
    return InRange(parsed, value, kMinSamplingPointMilli, kMaxSamplingPointMilli, samplingPointMilli);
}

std::string FormatMilli(uint64_t milli)
{
    std::string text = std::to_string(milli / kMilli);
    const uint64_t fraction = milli % kMilli;
    if (fraction == 0)
        return text;
    // Adding 1000 keeps the leading zeros: 5 becomes "1005" and then "005". The fraction is not
    // zero here, so the loop below stops before the text runs empty.
    std::string decimals = std::to_string(fraction + kMilli).substr(1); // three digits, leading zeros kept
    while (decimals.back() == '0')
        decimals.pop_back();
    return text + "." + decimals;
}
