#pragma once
#include <cstdint>

class CSerialPort;

inline constexpr uint32_t kFlashApplicationStart = 0x08004000;
inline constexpr uint32_t kFlashApplicationLimit = 0x0803EFFF; // address + length may reach it
inline constexpr uint32_t kImageLengthMin = 16385;
inline constexpr uint32_t kImageLengthMax = 239616;
inline constexpr uint16_t kFlashBlockSize = 1024;
inline constexpr uint8_t kFlashPacketSize = 32;

struct FlashReply {
    uint8_t echoCode = 0;
    uint8_t replyStatus = 0;
};

uint16_t EnterBootLoader(CSerialPort& port, FlashReply& reply, uint16_t& dataLength);
uint16_t PrepareFlashUpdate(CSerialPort& port, FlashReply& reply, uint16_t& dataLength);
uint16_t EraseFlash(CSerialPort& port, uint32_t imageLength, FlashReply& reply, uint16_t& dataLength);
uint16_t SendFlashPacket(CSerialPort& port, uint8_t packetIndex, uint8_t dataLength, const uint8_t* bytes,
                         FlashReply& reply, uint16_t& replyLength);
uint16_t WriteFlashBlock(CSerialPort& port, uint32_t flashAddress, uint16_t blockLength, uint16_t blockCrc,
                         FlashReply& reply, uint16_t& dataLength);
uint16_t FinishAndRunApp(CSerialPort& port, uint32_t imageLength, uint16_t imageCrc, FlashReply& reply,
                         uint16_t& dataLength);
