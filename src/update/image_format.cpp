/*
 * Sorts a firmware file by its first bytes: a raw image's stack pointer is tested before the text
 * and ELF signatures, and whatever matches none of them is raw too.
 */
#include "update/image_format.h"

namespace {

constexpr uint32_t kStackPointerMask = 0x2FFE0000;
constexpr uint32_t kStackPointerRam = 0x20000000;

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace

uint32_t LittleEndian32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

bool IsStackPointerInRam(uint32_t word)
{
    // Masking drops the low 17 bits, so 0x2001FFFF passes and 0x20020000 does not; text such as
    // ":100" reads as 0x3030313A, masks to 0x20300000 and fails.
    return (word & kStackPointerMask) == kStackPointerRam;
}

ImageFormat ImageFormatOf(std::span<const uint8_t> head)
{
    if (head.empty())
        return ImageFormat::Raw;
    if (head.size() >= kImageFormatHeadLength && IsStackPointerInRam(LittleEndian32(head.data())))
        return ImageFormat::Raw;
    if (head[0] == ':')
        return ImageFormat::IntelHex;
    if (head[0] == 'S' && head.size() >= 2 && IsDigit(head[1]))
        return ImageFormat::SRecord;
    if (head.size() >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return ImageFormat::Elf;
    return ImageFormat::Raw;
}
