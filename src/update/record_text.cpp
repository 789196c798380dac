/*
 * Splits a record file into numbered lines and turns their hex digits into bytes for both record
 * readers. Next moves a position through the file without copying, so a line's text is a view that
 * lasts only as long as the file's bytes do.
 */
#include "update/record_text.h"

#include <array>

namespace {

// A HEX file of the largest image has some 650 000 digits: one look-up each.
constexpr std::array<int8_t, 256> kHexValues = [] {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        values[c] = static_cast<int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        values[c] = values[c + ('a' - 'A')] = static_cast<int8_t>(c - 'A' + 10);
    return values;
}();

int HexValue(uint8_t c)
{
    return kHexValues[c];
}

bool IsBlank(uint8_t c)
{
    return c == ' ' || c == '\t';
}

} // namespace

bool RecordLines::Next(RecordLine& line)
{
    if (position_ >= file_.size())
        return false;
    size_t end = position_;
    while (end < file_.size() && file_[end] != '\n' && file_[end] != '\r')
        ++end;
    size_t textEnd = end;
    while (textEnd > position_ && IsBlank(file_[textEnd - 1]))
        --textEnd;
    line.text = file_.subspan(position_, textEnd - position_);
    line.number = ++number_;
    // CR is tested before LF so that CR LF ends one line, while LF LF leaves an empty line that
    // still takes a number.
    if (end < file_.size() && file_[end] == '\r')
        ++end;
    if (end < file_.size() && file_[end] == '\n')
        ++end;
    position_ = end;
    return true;
}

ImageFault DecodeHexPairs(std::span<const uint8_t> text, RecordBytes& out, size_t& count)
{
    count = 0;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        // A lone last digit is still checked as a digit first: "G" is a bad character, "1" a cut
        // record.
        const int low = i + 1 < text.size() ? HexValue(text[i + 1]) : 0;
        if (high < 0 || low < 0)
            return ImageFault::BadCharacter;
        if (i + 1 >= text.size())
            return ImageFault::Truncated;
        if (count == out.size())
            return ImageFault::BadRecordLength;
        out[count++] = static_cast<uint8_t>((high << 4) | low);
    }
    return ImageFault::None;
}
