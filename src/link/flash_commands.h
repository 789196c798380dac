#pragma once
#include <cstdint>

#include "link/protocol.h"

class CSerialPort;

inline constexpr uint32_t kFlashApplicationStart = 0x08004000;
inline constexpr uint32_t kFlashApplicationLimit = 0x0803EFFF; // address + length may reach it
inline constexpr uint32_t kImageLengthMin = 16385;
inline constexpr uint32_t kImageLengthMax = 239616;
inline constexpr uint16_t kFlashBlockSize = 1024;
inline constexpr uint8_t kFlashPacketSize = 32;
inline constexpr uint8_t kFlashPacketsPerBlock = kFlashBlockSize / kFlashPacketSize;

// The answer of every flash step: the echoed sub-code, then the step's status.
struct FlashReply {
    uint8_t echoCode = 0;
    uint8_t replyStatus = 0;
};

// Each fills `reply` on Ok and leaves it as it was otherwise; out-of-range
// arguments give BadArgument without traffic.
CommandResult EnterBootLoader(CSerialPort& port, FlashReply& reply);
CommandResult PrepareFlashUpdate(CSerialPort& port, FlashReply& reply);
CommandResult EraseFlash(CSerialPort& port, uint32_t imageLength, FlashReply& reply);
CommandResult SendFlashPacket(CSerialPort& port, uint8_t packetIndex, uint8_t dataLength, const uint8_t* bytes,
                              FlashReply& reply);
CommandResult WriteFlashBlock(CSerialPort& port, uint32_t flashAddress, uint16_t blockLength, uint16_t blockCrc,
                              FlashReply& reply);
CommandResult FinishAndRunApp(CSerialPort& port, uint32_t imageLength, uint16_t imageCrc, FlashReply& reply);
