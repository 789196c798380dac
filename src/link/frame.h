#pragma once
#include <cstdint>

inline constexpr uint8_t kDeviceAddress = 0x01;
inline constexpr uint16_t kFrameBufferSize = 256;

// Lays out address, function code, payload and the CRC (low byte first) into
// `out`, which must hold payloadLength + 4 bytes. Returns the frame length.
uint16_t BuildFrame(uint8_t* out, uint8_t functionCode, const uint8_t* payload, uint16_t payloadLength);

// True when the last two of `length` bytes are the CRC of the ones before.
bool FrameCrcMatches(const uint8_t* frame, uint16_t length);

inline void PutBigEndian32(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

inline void PutBigEndian16(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

inline uint32_t GetBigEndian32(const uint8_t* in)
{
    return (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | uint32_t{in[3]};
}

inline uint16_t GetBigEndian16(const uint8_t* in)
{
    return static_cast<uint16_t>((in[0] << 8) | in[1]);
}
