/*
 * Turns a finding's place and words into display text.
 */
#include "settings_file/finding.h"

#include <cstdio>

namespace settingsfile {

std::string EntryPath(const Finding& finding)
{
    return finding.entry < 0 ? finding.key : finding.key + "[" + std::to_string(finding.entry) + "]";
}

std::string FieldPath(const Finding& finding)
{
    return finding.member.empty() ? EntryPath(finding) : EntryPath(finding) + "." + finding.member;
}

std::string HexWord(uint64_t word)
{
    // Eight digits are a minimum: a 64-bit word can take 16, and those 18 characters plus the
    // terminator fit.
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(word));
    return text;
}

} // namespace settingsfile
