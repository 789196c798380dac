/*
 * Reads a HEX file line by line and puts its data into the flash image. Each line is decoded into
 * one shared byte buffer, checked for length and checksum, and then acted on by its type. An
 * address record sets a base that stays in force for the data records after it until another
 * replaces it. The first fault ends the reading, and bytes already placed stay in the buffer.
 */
#include "update/intel_hex.h"

#include <algorithm>

#include "update/record_text.h"

namespace {

constexpr size_t kFrameBytes = 5; // length, address (2), type, checksum

enum RecordType : uint8_t {
    Data = 0x00,
    EndOfFile = 0x01,
    SegmentAddress = 0x02,
    StartSegment = 0x03,
    LinearAddress = 0x04,
    StartLinear = 0x05,
};

struct HexRecord {
    uint8_t type = 0;
    uint16_t offset = 0;
    std::span<const uint8_t> data;
};

ImageFaultPlace FaultAt(ImageFault fault, uint32_t line)
{
    return {fault, line, false, 0};
}

// The record on one line, or the fault that keeps it from being one.
ImageFault ReadRecord(const RecordLine& line, RecordBytes& bytes, HexRecord& record)
{
    if (line.text[0] != ':')
        return ImageFault::BadCharacter;
    size_t count = 0;
    if (const auto fault = DecodeHexPairs(line.text.subspan(1), bytes, count); fault != ImageFault::None)
        return fault;
    if (count < kFrameBytes || count < kFrameBytes + bytes[0])
        return ImageFault::Truncated;
    if (count > kFrameBytes + bytes[0])
        return ImageFault::BadRecordLength;
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    // The checksum byte brings the sum of the whole record to a multiple of 256: in
    // :020000040800F2 the bytes 02, 04, 08 and F2 add up to 0x100, which leaves 0.
    if (sum != 0)
        return ImageFault::BadChecksum;
    record.offset = static_cast<uint16_t>((bytes[1] << 8) | bytes[2]);
    record.type = bytes[3];
    record.data = std::span<const uint8_t>(bytes.data() + 4, bytes[0]);
    return ImageFault::None;
}

uint32_t Word16(std::span<const uint8_t> data)
{
    return (uint32_t{data[0]} << 8) | data[1];
}

// The offset wraps inside its 64 KiB segment, so a record that crosses the
// segment's end goes on at its start.
ImageFaultPlace PlaceData(const HexRecord& record, uint32_t base, uint32_t line, ImagePlacer& placer)
{
    // With offset 0xFFF8 and 16 bytes, the first 8 go to base + 0xFFF8 and the other 8 to base;
    // without a crossing the second part is empty and Put has nothing to do.
    const size_t first = std::min<size_t>(record.data.size(), 0x10000u - record.offset);
    if (const auto fault = placer.Put(base + record.offset, record.data.first(first), line);
        fault.fault != ImageFault::None)
        return fault;
    return placer.Put(base, record.data.subspan(first), line);
}

} // namespace

ImageFaultPlace PlaceIntelHex(std::span<const uint8_t> file, ImagePlacer& placer)
{
    RecordLines lines(file);
    RecordLine line;
    // Each record's data points into this buffer, so it must be placed before the next line is
    // decoded.
    RecordBytes bytes{};
    uint32_t base = 0;
    while (lines.Next(line)) {
        if (line.text.empty())
            continue;
        HexRecord record;
        if (const auto fault = ReadRecord(line, bytes, record); fault != ImageFault::None)
            return FaultAt(fault, line.number);
        switch (record.type) {
        case Data:
            if (const auto placed = PlaceData(record, base, line.number, placer); placed.fault != ImageFault::None)
                return placed;
            break;
        case EndOfFile:
            return {};
        case SegmentAddress:
        case LinearAddress:
            if (record.data.size() != 2)
                return FaultAt(ImageFault::BadRecordLength, line.number);
            // A segment address counts 16-byte steps and a linear one 64 KiB steps: 0x1000 gives
            // 0x10000 as type 02 and 0x10000000 as type 04.
            base = Word16(record.data) << (record.type == SegmentAddress ? 4 : 16);
            break;
        case StartSegment:
        case StartLinear:
            if (record.data.size() != 4)
                return FaultAt(ImageFault::BadRecordLength, line.number);
            break;
        default:
            return FaultAt(ImageFault::UnknownRecordType, line.number);
        }
    }
    // Without its end record the file may have been cut at a line's end.
    return FaultAt(ImageFault::Truncated, lines.NextNumber());
}
