#pragma once
#include <cstdint>

// CRC-16/MODBUS over a whole image, which is longer than the 16-bit byte
// count the frame CRC routine takes.
uint16_t ImageCrc(const uint8_t* bytes, uint32_t length);
