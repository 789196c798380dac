/*
 * Walks the program header table of an ELF file and hands the file bytes of each loadable segment
 * to the placer. Offsets taken from the file are checked against its size before they are
 * followed, and the first fault ends the walk.
 */
#include "update/elf_image.h"

#include "update/image_format.h"

namespace {

constexpr size_t kElfHeaderSize = 52;
constexpr size_t kProgramHeaderSize = 32;
constexpr uint8_t kClass32 = 1;
constexpr uint8_t kLittleEndian = 1;
constexpr uint16_t kMachineArm = 40;
constexpr uint32_t kLoadSegment = 1;

// Does no bounds check; the caller must know that at + 1 is inside the file.
uint16_t Field16(std::span<const uint8_t> file, size_t at)
{
    return static_cast<uint16_t>(file[at] | (file[at + 1] << 8));
}

uint32_t Field32(std::span<const uint8_t> file, size_t at)
{
    return LittleEndian32(file.data() + at);
}

struct Segment {
    uint32_t type;
    uint32_t offset;
    uint32_t physicalAddress;
    uint32_t fileSize;
};

// Skips the word at offset 8, the virtual address, since placement goes by the physical one.
Segment SegmentAt(std::span<const uint8_t> file, size_t at)
{
    return {Field32(file, at), Field32(file, at + 4), Field32(file, at + 12), Field32(file, at + 16)};
}

} // namespace

ImageFaultPlace PlaceElf(std::span<const uint8_t> file, ImagePlacer& placer)
{
    if (file.size() < kElfHeaderSize)
        return {ImageFault::Truncated, 0, false, 0};
    if (file[4] != kClass32 || file[5] != kLittleEndian || Field16(file, 18) != kMachineArm)
        return {ImageFault::NotArmElf, 0, false, 0};
    const uint64_t tableOffset = Field32(file, 28);
    const uint64_t entrySize = Field16(file, 42);
    const uint64_t entries = Field16(file, 44);
    // 64-bit arithmetic keeps the product and sum from wrapping. Entries may be larger than 32
    // bytes, as the walk steps by entrySize; two entries of 32 at offset 52 need a file of 116
    // bytes.
    if (entrySize < kProgramHeaderSize || tableOffset + entries * entrySize > file.size())
        return {ImageFault::BadElfHeader, 0, false, 0};
    for (uint32_t index = 0; index < entries; ++index) {
        const Segment segment = SegmentAt(file, static_cast<size_t>(tableOffset + index * entrySize));
        if (segment.type != kLoadSegment || segment.fileSize == 0)
            continue;
        // Widened first, as 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass.
        if (uint64_t{segment.offset} + segment.fileSize > file.size())
            return {ImageFault::Truncated, index, true, segment.physicalAddress};
        const auto placed = placer.Put(segment.physicalAddress, file.subspan(segment.offset, segment.fileSize), index);
        if (placed.fault != ImageFault::None)
            return placed;
    }
    return {};
}
