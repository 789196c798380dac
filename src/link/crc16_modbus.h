#pragma once
#include <cstdint>

// CRC-16/MODBUS (reflected 0x8005, init 0xFFFF). The low byte of the result is
// the first CRC byte on the wire.
uint16_t Crc16Modbus(uint16_t count, const uint8_t* bytes);
