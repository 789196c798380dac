/*
 * Assembles frames and checks their CRC. MakeFrame sizes a vector and lets BuildFrame fill it;
 * BuildFrame and ResealFrame both leave the CRC to SealFrame, so its byte order is written in one
 * place and FrameCrcMatches mirrors it.
 */
#include "link/frame.h"

#include <algorithm>

#include "link/crc16_modbus.h"

uint16_t SealFrame(uint8_t* frame, uint16_t bodyLength)
{
    const uint16_t crc = Crc16Modbus(bodyLength, frame);
    frame[bodyLength] = static_cast<uint8_t>(crc & 0xFFu);
    frame[bodyLength + 1] = static_cast<uint8_t>(crc >> 8);
    return static_cast<uint16_t>(bodyLength + kFrameCrcSize);
}

// A frame too short to hold a CRC is left unchanged, as the subtraction would otherwise wrap.
void ResealFrame(std::vector<uint8_t>& frame)
{
    if (frame.size() >= kFrameCrcSize)
        SealFrame(frame.data(), static_cast<uint16_t>(frame.size() - kFrameCrcSize));
}

uint16_t BuildFrame(uint8_t* out, uint8_t functionCode, const uint8_t* payload, uint16_t payloadLength)
{
    out[0] = kDeviceAddress;
    out[kFunctionCodeOffset] = functionCode;
    std::copy_n(payload, payloadLength, out + kFrameHeaderSize);
    return SealFrame(out, static_cast<uint16_t>(kFrameHeaderSize + payloadLength));
}

std::vector<uint8_t> MakeFrame(uint8_t functionCode, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> frame(payload.size() + kFrameOverhead);
    BuildFrame(frame.data(), functionCode, payload.data(), static_cast<uint16_t>(payload.size()));
    return frame;
}

// The low byte is expected first: a CRC of 0x1234 must arrive as 34 12.
bool FrameCrcMatches(const uint8_t* frame, uint16_t length)
{
    if (length < kFrameCrcSize)
        return false;
    const uint16_t body = static_cast<uint16_t>(length - kFrameCrcSize);
    const uint16_t crc = Crc16Modbus(body, frame);
    return frame[body] == (crc & 0xFFu) && frame[body + 1] == (crc >> 8);
}
