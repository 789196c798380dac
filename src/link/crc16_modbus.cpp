#include "link/crc16_modbus.h"

#include <array>
#include <cstddef>

namespace {

// The two byte tables of the Modbus serial-line CRC are generated at compile
// time from the reflected polynomial rather than pasted, so they cannot carry
// a typo; the check values in the tests pin the result.
struct CrcTables {
    std::array<uint8_t, 256> high{};
    std::array<uint8_t, 256> low{};
};

constexpr CrcTables MakeTables()
{
    CrcTables t;
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001u) : static_cast<uint16_t>(crc >> 1);
        t.high[i] = static_cast<uint8_t>(crc & 0xFFu);
        t.low[i] = static_cast<uint8_t>(crc >> 8);
    }
    return t;
}

constexpr CrcTables kTables = MakeTables();

static_assert(kTables.high[1] == 0xC1 && kTables.low[1] == 0xC0, "Modbus CRC table shape");

} // namespace

uint16_t Crc16Modbus(uint16_t count, const uint8_t* bytes)
{
    return Crc16ModbusLong(count, bytes);
}

uint16_t Crc16ModbusLong(size_t count, const uint8_t* bytes)
{
    uint8_t hi = 0xFF; // register byte that becomes the CRC's low byte
    uint8_t lo = 0xFF;
    for (size_t n = 0; n < count; ++n) {
        const uint8_t index = hi ^ bytes[n];
        hi = static_cast<uint8_t>(lo ^ kTables.high[index]);
        lo = kTables.low[index];
    }
    return static_cast<uint16_t>((lo << 8) | hi);
}
