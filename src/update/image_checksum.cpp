#include "image_checksum.h"

#include <algorithm>
#include <vector>

#include "crc16_modbus.h"

namespace {

// Largest piece handed to the frame routine; no piece may be shorter than
// the two bytes that carry the register over.
constexpr uint32_t kPiece = 0xFFFE;

} // namespace

// The frame routine always starts from 0xFFFF. In this reflected CRC the
// register meets each byte only through (low register byte XOR data byte), so
// running on from register R equals starting afresh on the next piece with its
// first two bytes XORed by R XOR 0xFFFF.
uint16_t ImageCrc(const uint8_t* bytes, uint32_t length)
{
    if (length <= kPiece)
        return Crc16Modbus(static_cast<uint16_t>(length), bytes);
    std::vector<uint8_t> piece(kPiece);
    uint16_t crc = 0xFFFF;
    for (uint32_t done = 0; done < length;) {
        uint32_t count = std::min(length - done, kPiece);
        if (length - done - count == 1)
            --count;
        std::copy_n(bytes + done, count, piece.begin());
        piece[0] ^= static_cast<uint8_t>(crc ^ 0xFF);
        piece[1] ^= static_cast<uint8_t>((crc >> 8) ^ 0xFF);
        crc = Crc16Modbus(static_cast<uint16_t>(count), piece.data());
        done += count;
    }
    return crc;
}
