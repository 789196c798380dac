/*
 * Reads an S-record file line by line and puts each data record at the full address it carries, so
 * no base passes from one record to the next. ReadRecord checks the length and checksum before it
 * takes the address and data out of the shared byte buffer. PlaceSRecord then places data, passes
 * over headers and counts, and stops at the first termination record or fault.
 */
#include "update/s_record.h"

#include "update/record_text.h"

namespace {

enum class Kind { Header, Data, Count, End };

struct RecordKind {
    Kind kind;
    uint8_t addressBytes;
};

// Indexed by the digit after the 'S'; S4 is reserved.
constexpr RecordKind kKinds[10] = {
    {Kind::Header, 2}, {Kind::Data, 2},  {Kind::Data, 3}, {Kind::Data, 4}, {Kind::Header, 0},
    {Kind::Count, 2},  {Kind::Count, 3}, {Kind::End, 4},  {Kind::End, 3},  {Kind::End, 2},
};

struct SRecord {
    RecordKind kind{};
    uint32_t address = 0;
    std::span<const uint8_t> data;
};

ImageFaultPlace FaultAt(ImageFault fault, uint32_t line)
{
    return {fault, line, false, 0};
}

ImageFault ReadRecord(const RecordLine& line, RecordBytes& bytes, SRecord& record)
{
    if (line.text.size() < 2 || line.text[0] != 'S' || line.text[1] < '0' || line.text[1] > '9')
        return ImageFault::BadCharacter;
    // S4 is refused before the table is read, so its entry there only keeps the later digits at
    // their own index.
    if (line.text[1] == '4')
        return ImageFault::UnknownRecordType;
    record.kind = kKinds[line.text[1] - '0'];
    size_t count = 0;
    if (const auto fault = DecodeHexPairs(line.text.subspan(2), bytes, count); fault != ImageFault::None)
        return fault;
    // The length byte counts the address, the data and the checksum.
    if (count < 1 || count < size_t{1} + bytes[0])
        return ImageFault::Truncated;
    if (count > size_t{1} + bytes[0])
        return ImageFault::BadRecordLength;
    // The length must cover at least the address and the checksum; otherwise the data's size
    // below, an unsigned subtraction, would wrap.
    if (bytes[0] < record.kind.addressBytes + 1)
        return ImageFault::BadRecordLength;
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    // The checksum is the ones' complement of the rest: in S1050000AABB95 the bytes before 95 add
    // up to 0x16A, and 0x6A + 0x95 is 0xFF.
    if (sum != 0xFF)
        return ImageFault::BadChecksum;
    record.address = 0;
    // The address is big-endian: 08 00 10 00 in an S3 record becomes 0x08001000.
    for (size_t i = 0; i < record.kind.addressBytes; ++i)
        record.address = (record.address << 8) | bytes[1 + i];
    const size_t dataStart = 1 + record.kind.addressBytes;
    record.data = std::span<const uint8_t>(bytes.data() + dataStart, count - dataStart - 1);
    return ImageFault::None;
}

} // namespace

ImageFaultPlace PlaceSRecord(std::span<const uint8_t> file, ImagePlacer& placer)
{
    RecordLines lines(file);
    RecordLine line;
    RecordBytes bytes{};
    while (lines.Next(line)) {
        if (line.text.empty())
            continue;
        SRecord record;
        if (const auto fault = ReadRecord(line, bytes, record); fault != ImageFault::None)
            return FaultAt(fault, line.number);
        if (record.kind.kind == Kind::End)
            return {};
        if (record.kind.kind != Kind::Data)
            continue;
        if (const auto placed = placer.Put(record.address, record.data, line.number); placed.fault != ImageFault::None)
            return placed;
    }
    // Without its termination record the file may have been cut at a line's end.
    return FaultAt(ImageFault::Truncated, lines.NextNumber());
}
