/*
 * Encodes a byte image as Intel HEX, S-record or ELF. Both text formats build each line the same
 * way: gather the length, address and data bytes, add them up in eight bits while printing them,
 * then append a checksum derived from the sum. The ELF writer instead reserves zeroed headers,
 * fills in fields by offset and appends the segment bytes behind them. Nothing is kept between
 * calls.
 */
#include "support/image_encodings.h"

#include <algorithm>
#include <cstdio>

namespace testsupport {

namespace {

std::string HexByte(uint8_t byte)
{
    // Two digits and the terminating null.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", unsigned{byte});
    return text;
}

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    // Low half first, so fields are little-endian. ToElf's shape changes only the identification
    // bytes and the machine field, not this order.
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

} // namespace

std::string HexRecord(uint8_t type, uint16_t offset, const std::vector<uint8_t>& data)
{
    // The length takes one byte, so a record holds at most 255 data bytes.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(offset >> 8),
                                  static_cast<uint8_t>(offset), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    std::string line = ":";
    for (uint8_t byte : bytes) {
        sum = static_cast<uint8_t>(sum + byte);
        line += HexByte(byte);
    }
    // The two's complement makes all bytes of the record add up to zero modulo 256. The end record
    // has bytes 00 00 00 01, sum 01, checksum FF: ":00000001FF".
    return line + HexByte(static_cast<uint8_t>(-sum));
}

std::string HexLinearAddress(uint32_t address)
{
    return HexRecord(0x04, 0, {static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16)});
}

std::vector<std::string> HexDataRecords(const std::vector<uint8_t>& bytes, uint32_t address, size_t perRecord)
{
    std::vector<std::string> lines;
    // No 16-bit upper half equals this value, so the first data record always gets an address
    // record before it.
    uint32_t upper = 0xFFFFFFFF;
    for (size_t at = 0; at < bytes.size();) {
        const uint32_t here = address + static_cast<uint32_t>(at);
        if ((here >> 16) != upper) {
            upper = here >> 16;
            lines.push_back(HexLinearAddress(here));
        }
        // A record stays inside its 64 KiB segment.
        const size_t room = 0x10000 - (here & 0xFFFF);
        // With 16 bytes per record at 0x0800FFF8, room is 8, so 8 bytes go out and the next round
        // starts with a new address record. perRecord must not be zero, or the loop would never
        // advance.
        const size_t count = std::min({perRecord, bytes.size() - at, room});
        lines.push_back(HexRecord(0x00, static_cast<uint16_t>(here & 0xFFFF),
                                  std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + count)));
        at += count;
    }
    return lines;
}

std::string ToIntelHex(const std::vector<uint8_t>& bytes, uint32_t address, size_t perRecord)
{
    std::string file;
    for (const auto& line : HexDataRecords(bytes, address, perRecord))
        file += line + "\n";
    // An image at 0x08000000 gets the entry 0x08000101, written high byte first.
    const uint32_t entry = address + 0x101;
    file += HexRecord(0x05, 0,
                      {static_cast<uint8_t>(entry >> 24), static_cast<uint8_t>(entry >> 16),
                       static_cast<uint8_t>(entry >> 8), static_cast<uint8_t>(entry)}) +
            "\n";
    return file + HexRecord(0x01, 0, {}) + "\n";
}

std::string SRecordLine(int type, uint32_t address, const std::vector<uint8_t>& data)
{
    // Indexed by record type, which must be 0 to 9: S3 and S7 carry four address bytes, S5 two and
    // S6 three.
    static const int kAddressBytes[10] = {2, 2, 3, 4, 2, 2, 3, 4, 3, 2};
    const int addressBytes = kAddressBytes[type];
    // The count covers address, data and checksum: an S3 line with 32 data bytes has 4 + 32 + 1 =
    // 37, printed as 25.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(addressBytes + data.size() + 1)};
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    std::string line = "S" + std::to_string(type);
    for (uint8_t byte : bytes) {
        sum = static_cast<uint8_t>(sum + byte);
        line += HexByte(byte);
    }
    // Here it is the ones' complement. A count record for one data record has bytes 03 00 01, sum
    // 04, checksum FB: "S5030001FB".
    return line + HexByte(static_cast<uint8_t>(~sum));
}

std::string ToSRecord(const std::vector<uint8_t>& bytes, uint32_t address)
{
    std::string file = SRecordLine(0, 0, Bytes("app.srec")) + "\r\n";
    uint32_t records = 0;
    for (size_t at = 0; at < bytes.size(); at += 32, ++records) {
        const size_t count = std::min<size_t>(32, bytes.size() - at);
        file += SRecordLine(3, address + static_cast<uint32_t>(at),
                            std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + count)) +
                "\r\n";
    }
    // The count travels in the address field. S5 has 16 bits for it, so more than 65535 records
    // need the 24 bits of S6.
    file += SRecordLine(records > 0xFFFF ? 6 : 5, records, {}) + "\r\n";
    return file + SRecordLine(7, address + 0x101, {}) + "\r\n";
}

std::vector<uint8_t> ToElf(const std::vector<ElfSegment>& segments, const ElfShape& shape)
{
    constexpr size_t kHeader = 52;
    constexpr size_t kProgramHeader = 32;
    // Zero filling leaves the fields not set below, such as those of the section header table, at
    // "none".
    std::vector<uint8_t> file(kHeader + kProgramHeader * segments.size(), 0);
    const uint8_t ident[7] = {0x7F, 'E', 'L', 'F', shape.elfClass, shape.byteOrder, 1};
    std::copy(std::begin(ident), std::end(ident), file.begin());
    Put16(file, 16, 2); // ET_EXEC
    Put16(file, 18, shape.machine);
    Put32(file, 20, 1);
    Put32(file, 24, segments.empty() ? 0 : segments.front().physicalAddress + 0x101);
    Put32(file, 28, kHeader);
    Put16(file, 40, kHeader);
    Put16(file, 42, kProgramHeader);
    Put16(file, 44, static_cast<uint32_t>(segments.size()));
    for (size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        const size_t at = kHeader + kProgramHeader * i;
        Put32(file, at, segment.type);
        // The segment's bytes are appended at the end of this round, so the current size is their
        // file offset: 52 + 32 = 84 for a single segment. Appending earlier would make it wrong.
        Put32(file, at + 4, static_cast<uint32_t>(file.size()));
        Put32(file, at + 8, segment.physicalAddress);
        Put32(file, at + 12, segment.physicalAddress);
        Put32(file, at + 16, static_cast<uint32_t>(segment.bytes.size()));
        Put32(file, at + 20, static_cast<uint32_t>(segment.bytes.size()) + segment.extraMemory);
        Put32(file, at + 24, 5); // read, execute
        Put32(file, at + 28, 4);
        file.insert(file.end(), segment.bytes.begin(), segment.bytes.end());
    }
    return file;
}

std::vector<uint8_t> ToElf(const std::vector<uint8_t>& bytes, uint32_t address)
{
    return ToElf(std::vector<ElfSegment>{{1, address, bytes, 0}});
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace testsupport
