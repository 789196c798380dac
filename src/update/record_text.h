#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "update/image_fault.h"

// The line structure and hex digits that Intel HEX and S-record files share.

struct RecordLine {
    std::span<const uint8_t> text; // without its line end and trailing blanks
    uint32_t number = 0;           // counted from 1
};

// The lines of a text file, whatever its line ends (LF, CR LF or CR).
class RecordLines {
public:
    explicit RecordLines(std::span<const uint8_t> file) : file_(file) {}
    bool Next(RecordLine& line);
    // The number the next line would have.
    uint32_t NextNumber() const { return number_ + 1; }

private:
    std::span<const uint8_t> file_;
    size_t position_ = 0;
    uint32_t number_ = 0;
};

// A record's bytes: at most a length byte's worth of data and its frame.
inline constexpr size_t kRecordBytesMax = 262;
using RecordBytes = std::array<uint8_t, kRecordBytesMax>;

// Decodes pairs of hex digits (either case) into `out`, counting them. A
// digit left over means the record was cut; more pairs than any record holds
// mean its length is wrong.
ImageFault DecodeHexPairs(std::span<const uint8_t> text, RecordBytes& out, size_t& count);
