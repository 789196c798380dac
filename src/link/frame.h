#pragma once
#include <cstdint>
#include <vector>

// The repeater's line: 8N1 at this one rate.
inline constexpr uint32_t kLinkBitRate = 115200;

inline constexpr uint8_t kDeviceAddress = 0x01;
inline constexpr uint16_t kFrameBufferSize = 256;

// A frame: address, function code, payload, CRC. For function code 0x15 the
// payload starts with the sub-code, and the answer echoes it there.
inline constexpr uint16_t kFunctionCodeOffset = 1;
inline constexpr uint16_t kFrameHeaderSize = 2; // address and function code; the payload starts here
inline constexpr uint16_t kSubCodeOffset = kFrameHeaderSize;
inline constexpr uint16_t kFlashPayloadOffset = kSubCodeOffset + 1; // a flash step's parameters
inline constexpr uint16_t kPacketLengthOffset = kFlashPayloadOffset + 1; // after the packet index
inline constexpr uint16_t kFrameCrcSize = 2;
inline constexpr uint16_t kFrameOverhead = kFrameHeaderSize + kFrameCrcSize;
inline constexpr uint16_t kMaxFramePayload = kFrameBufferSize - kFrameOverhead;

// Lays out address, function code, payload and the CRC (low byte first) into
// `out`, which must hold payloadLength + kFrameOverhead bytes. Returns the
// frame length.
uint16_t BuildFrame(uint8_t* out, uint8_t functionCode, const uint8_t* payload, uint16_t payloadLength);
// The same frame as a vector of its own.
std::vector<uint8_t> MakeFrame(uint8_t functionCode, const std::vector<uint8_t>& payload);

// Writes the CRC of the first `bodyLength` bytes behind them, low byte first
// (the one field sent that way); `frame` must hold two more bytes. Returns
// the frame length.
uint16_t SealFrame(uint8_t* frame, uint16_t bodyLength);
// Replaces the last two bytes of a whole frame with the CRC of the rest, as
// after a header or data byte was changed on purpose.
void ResealFrame(std::vector<uint8_t>& frame);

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
