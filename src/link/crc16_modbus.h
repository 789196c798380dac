#pragma once
#include <cstddef>
#include <cstdint>

// CRC-16/MODBUS (reflected 0x8005, init 0xFFFF). The low byte of the result is
// the first CRC byte on the wire.
uint16_t Crc16Modbus(uint16_t count, const uint8_t* bytes);

// The same CRC over a block of any length, such as a whole firmware image,
// which can be far longer than a 16-bit count reaches.
uint16_t Crc16ModbusLong(size_t count, const uint8_t* bytes);
