#include "frame.h"

#include <cstring>

#include "crc16_modbus.h"

uint16_t BuildFrame(uint8_t* out, uint8_t functionCode, const uint8_t* payload, uint16_t payloadLength)
{
    out[0] = kDeviceAddress;
    out[1] = functionCode;
    if (payloadLength > 0)
        std::memcpy(out + 2, payload, payloadLength);
    const uint16_t body = static_cast<uint16_t>(payloadLength + 2);
    const uint16_t crc = Crc16Modbus(body, out);
    // The frame CRC is the one field sent low byte first.
    out[body] = static_cast<uint8_t>(crc & 0xFFu);
    out[body + 1] = static_cast<uint8_t>(crc >> 8);
    return static_cast<uint16_t>(body + 2);
}

bool FrameCrcMatches(const uint8_t* frame, uint16_t length)
{
    if (length < 2)
        return false;
    const uint16_t body = static_cast<uint16_t>(length - 2);
    const uint16_t crc = Crc16Modbus(body, frame);
    return frame[body] == (crc & 0xFFu) && frame[body + 1] == (crc >> 8);
}
