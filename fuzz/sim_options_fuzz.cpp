// The option texts of orvalen-sim: fault rules, versions and numbers. What
// is accepted must be written the way the help text describes, and must read
// back to the same value when written out again.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "sim/option_text.h"

namespace {

// Splits the '|'-joined list back into single names. RuleText indexes the result by the enum
// value, so the list has to stand in the order of FaultKind.
std::vector<std::string> KindNames()
{
    // One empty name to begin with, so back() is valid before the first separator.
    std::vector<std::string> names(1);
    for (const char c : sim::FaultKindNames()) {
        if (c == '|')
            names.emplace_back();
        else
            names.back() += c;
    }
    return names;
}

// Digits, or 0x and hex digits: nothing else may pass for a number.
bool LooksNumeric(const std::string& text, int base)
{
    if (text.empty())
        return false;
    size_t from = 0;
    // With base 0, "0x1F" is checked from "1F" on; with base 10 the 'x' fails the digit test. A
    // bare "0x" is too short to count as hex and fails on its 'x' as well.
    const bool hex = base == 0 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex)
        from = 2;
    for (size_t i = from; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!(hex ? std::isxdigit(c) : std::isdigit(c)))
            return false;
    }
    return true;
}

// Writes out all five parts, so values the input left to their defaults come back spelled out. The
// caller checks the kind's range first, since at() throws past the end of the names.
std::string RuleText(const sim::FaultRule& rule)
{
    char text[128];
    const std::string kind = KindNames().at(static_cast<size_t>(rule.kind));
    // A negative sub-code means the rule names none, and the target is written without a slash.
    if (rule.subCode >= 0)
        std::snprintf(text, sizeof text, "0x%X/%d:%s:%u:%u:%u", rule.functionCode, rule.subCode, kind.c_str(),
                      rule.count, rule.skip, rule.param);
    else
        std::snprintf(text, sizeof text, "%u:%s:%u:%u:%u", rule.functionCode, kind.c_str(), rule.count, rule.skip,
                      rule.param);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    // The limit and the base come off the front; the remaining bytes are one text given to all
    // three parsers in turn.
    const uint32_t limit = in.Long();
    const int base = in.Flag() ? 10 : 0;
    const auto textBytes = in.Rest();
    const std::string text(textBytes.begin(), textBytes.end());

    if (const auto number = sim::ParseNumber(text, limit, base)) {
        FUZZ_CHECK(*number <= limit);
        FUZZ_CHECK(LooksNumeric(text, base));
    }

    uint8_t major = 0, minor = 0;
    if (sim::ParseVersion(text, major, minor)) {
        uint8_t majorAgain = 0, minorAgain = 0;
        // Values are compared, not texts: "02.5" is accepted as 2 and 5 and written again as
        // "2.5".
        FUZZ_CHECK(sim::ParseVersion(std::to_string(major) + "." + std::to_string(minor), majorAgain, minorAgain));
        FUZZ_CHECK(majorAgain == major && minorAgain == minor);
    }

    if (const auto rule = sim::ParseFaultRule(text)) {
        FUZZ_CHECK(static_cast<size_t>(rule->kind) < KindNames().size());
        FUZZ_CHECK(rule->subCode >= -1 && rule->subCode <= 0xFF);
        const auto again = sim::ParseFaultRule(RuleText(*rule));
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->functionCode == rule->functionCode && again->subCode == rule->subCode &&
                   again->kind == rule->kind && again->count == rule->count && again->skip == rule->skip &&
                   again->param == rule->param);
    }
    return 0;
}
