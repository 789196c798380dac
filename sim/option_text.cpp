/*
 * Reads the simulator's option texts into numbers, versions and fault rules. Each compound text is
 * first split at its separator, and ParseNumber then judges every numeric piece, so one strict
 * rule covers them all. Failure is an empty optional or false, and wording the error is left to
 * the caller. One table of names serves both parsing and the help text.
 */
#include "sim/option_text.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace sim {
namespace {

// FaultKindNames lists the names in this order, and the option fuzzer looks them up by enum value,
// so the order must stay that of FaultKind. The array size must equal the number of entries: a
// larger one would leave null names for KindByName to compare with.
constexpr std::array<std::pair<const char*, FaultKind>, 12> kKindNames{{
    {"silence", FaultKind::Silence},
    {"short", FaultKind::ShortAnswer},
    {"bad-crc", FaultKind::BadCrc},
    {"wrong-address", FaultKind::WrongAddress},
    {"wrong-function", FaultKind::WrongFunction},
    {"wrong-subcode", FaultKind::WrongSubCode},
    {"refuse", FaultKind::RefusalStatus},
    {"extra", FaultKind::ExtraBytes},
    {"late", FaultKind::LateAnswer},
    {"noise", FaultKind::NoiseBefore},
    {"hangup", FaultKind::HangUp},
    {"altered", FaultKind::AlteredData},
}};

// Keeps empty pieces: "a::b" gives "a", "" and "b", so a number left out between separators is
// refused later. The result has at least one piece, which makes parts[0] valid for callers.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::optional<FaultKind> KindByName(const std::string& name)
{
    for (const auto& [text, kind] : kKindNames) {
        if (name == text)
            return kind;
    }
    return std::nullopt;
}

bool ParseTarget(const std::string& text, FaultRule& rule)
{
    const std::vector<std::string> parts = Split(text, '/');
    if (parts.size() > 2)
        return false;
    const std::optional<uint32_t> function = ParseNumber(parts[0], 0xFF);
    if (!function)
        return false;
    rule.functionCode = static_cast<uint8_t>(*function);
    // Without a slash the sub-code keeps the rule's default.
    if (parts.size() == 1)
        return true;
    const std::optional<uint32_t> subCode = ParseNumber(parts[1], 0xFF);
    if (!subCode)
        return false;
    rule.subCode = static_cast<int>(*subCode);
    return true;
}

} // namespace

std::optional<uint32_t> ParseNumber(const std::string& text, uint32_t limit, int base)
{
    // strtoull skips any white space and takes a sign, and a NUL in the text
    // would end its reading early: only digits from the first byte to the
    // last make a number here.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    // strtoull sets errno on overflow but does not clear it, so a leftover error would refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, base);
    // "12a" fails because reading stops at the 'a', before the end of the text; 256 fails against
    // a limit of 0xFF.
    if (errno != 0 || end != text.c_str() + text.size() || value > limit)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<FaultRule> ParseFaultRule(const std::string& text)
{
    const std::vector<std::string> parts = Split(text, ':');
    if (parts.size() < 2 || parts.size() > 5)
        return std::nullopt;
    FaultRule rule;
    if (!ParseTarget(parts[0], rule))
        return std::nullopt;
    const std::optional<FaultKind> kind = KindByName(parts[1]);
    if (!kind)
        return std::nullopt;
    rule.kind = *kind;
    // In the order of the text: "0x15/0x40:bad-crc:1:3" sets count to 1 and skip to 3, and param
    // keeps its default.
    uint32_t* const numbers[] = {&rule.count, &rule.skip, &rule.param};
    for (size_t i = 2; i < parts.size(); ++i) {
        const std::optional<uint32_t> value = ParseNumber(parts[i], std::numeric_limits<uint32_t>::max());
        if (!value)
            return std::nullopt;
        *numbers[i - 2] = *value;
    }
    // Only for these two kinds is param a number of bytes to insert; for others, such as a delay,
    // the limit does not apply.
    const bool countsBytes = rule.kind == FaultKind::ExtraBytes || rule.kind == FaultKind::NoiseBefore;
    if (countsBytes && rule.param > kMaxFaultByteCount)
        return std::nullopt;
    return rule;
}

std::string FaultKindNames()
{
    std::string names;
    for (const auto& entry : kKindNames) {
        if (!names.empty())
            names += '|';
        names += entry.first;
    }
    return names;
}

bool ParseVersion(const std::string& text, uint8_t& major, uint8_t& minor)
{
    const std::vector<std::string> parts = Split(text, '.');
    if (parts.size() != 2)
        return false;
    // Base 10 lets "2.08" read as 2 and 8; under base 0 the leading zero would mean octal and the
    // 8 would be refused.
    const std::optional<uint32_t> high = ParseNumber(parts[0], 0xFF, 10);
    const std::optional<uint32_t> low = ParseNumber(parts[1], 0xFF, 10);
    if (!high || !low)
        return false;
    // Written only once both halves are good, so a refused text leaves the caller's values alone.
    major = static_cast<uint8_t>(*high);
    minor = static_cast<uint8_t>(*low);
    return true;
}

} // namespace sim
