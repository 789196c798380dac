#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A firmware image written the way toolchains write it, for tests and
// benchmarks that need HEX, S-record or ELF files without an ARM toolchain.
namespace testsupport {

// One Intel HEX record line, checksum included, without its line end.
std::string HexRecord(uint8_t type, uint16_t offset, const std::vector<uint8_t>& data);
// The extended linear address (04) record for `address`'s upper half.
std::string HexLinearAddress(uint32_t address);
// Data records of `bytes` from `address` on, `perRecord` bytes each, with an
// 04 record wherever the upper address half changes; no end record.
std::vector<std::string> HexDataRecords(const std::vector<uint8_t>& bytes, uint32_t address, size_t perRecord = 16);
// A whole file: the data records, a start address (05) and the end record.
std::string ToIntelHex(const std::vector<uint8_t>& bytes, uint32_t address, size_t perRecord = 16);

// One S-record line (S0..S9) with its length and checksum, without its line end.
std::string SRecordLine(int type, uint32_t address, const std::vector<uint8_t>& data);
// A whole file: a header (S0), S3 data records of 32 bytes, the count (S5)
// and the termination record (S7).
std::string ToSRecord(const std::vector<uint8_t>& bytes, uint32_t address);

struct ElfSegment {
    uint32_t type = 1; // PT_LOAD
    uint32_t physicalAddress = 0;
    std::vector<uint8_t> bytes;
    uint32_t extraMemory = 0; // memory beyond the file bytes (.bss)
};

struct ElfShape {
    uint8_t elfClass = 1;  // 32-bit
    uint8_t byteOrder = 1; // little-endian
    uint16_t machine = 40; // ARM
};

// An executable ELF file: header, program header table, then each segment's bytes.
std::vector<uint8_t> ToElf(const std::vector<ElfSegment>& segments, const ElfShape& shape = {});
// The usual firmware ELF: the image as one loadable segment, a .data
// segment in RAM loaded from flash would be another.
std::vector<uint8_t> ToElf(const std::vector<uint8_t>& bytes, uint32_t address);

std::vector<uint8_t> Bytes(const std::string& text);

} // namespace testsupport
