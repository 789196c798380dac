#include "flash_commands.h"

#include <cstring>

#include "frame.h"
#include "protocol.h"

namespace {

uint16_t RunFlashCommand(CSerialPort& port, const CommandSpec& command, const uint8_t* payload, uint16_t payloadLength,
                         FlashReply& reply, uint16_t& dataLength, bool asOneCall = false)
{
    uint8_t data[2];
    uint16_t length = 0;
    const uint16_t result = RunTransaction(port, command, payload, payloadLength, data, length, asOneCall);
    if (result != ResultOk)
        return result;
    reply = FlashReply{data[0], data[1]};
    dataLength = length;
    return result;
}

bool ImageLengthInRange(uint32_t imageLength)
{
    return imageLength >= kImageLengthMin && imageLength <= kImageLengthMax;
}

} // namespace

uint16_t EnterBootLoader(CSerialPort& port, FlashReply& reply, uint16_t& dataLength)
{
    return RunFlashCommand(port, Command::EnterBootLoader, nullptr, 0, reply, dataLength);
}

uint16_t PrepareFlashUpdate(CSerialPort& port, FlashReply& reply, uint16_t& dataLength)
{
    return RunFlashCommand(port, Command::PrepareFlashUpdate, nullptr, 0, reply, dataLength);
}

uint16_t EraseFlash(CSerialPort& port, uint32_t imageLength, FlashReply& reply, uint16_t& dataLength)
{
    if (!ImageLengthInRange(imageLength))
        return ResultBadArgument;
    uint8_t payload[4];
    PutBigEndian32(payload, imageLength);
    return RunFlashCommand(port, Command::EraseFlash, payload, sizeof payload, reply, dataLength);
}

uint16_t SendFlashPacket(CSerialPort& port, uint8_t packetIndex, uint8_t dataLength, const uint8_t* bytes,
                         FlashReply& reply, uint16_t& replyLength)
{
    if (packetIndex >= 32 || dataLength < 2 || dataLength > kFlashPacketSize)
        return ResultBadArgument;
    uint8_t payload[2 + kFlashPacketSize];
    payload[0] = packetIndex;
    payload[1] = dataLength;
    std::memcpy(payload + 2, bytes, dataLength);
    return RunFlashCommand(port, Command::SendFlashPacket, payload, static_cast<uint16_t>(2 + dataLength), reply,
                           replyLength);
}

uint16_t WriteFlashBlock(CSerialPort& port, uint32_t flashAddress, uint16_t blockLength, uint16_t blockCrc,
                         FlashReply& reply, uint16_t& dataLength)
{
    if (blockLength < 2 || blockLength > kFlashBlockSize || flashAddress < kFlashApplicationStart ||
        uint64_t{flashAddress} + blockLength > kFlashApplicationLimit)
        return ResultBadArgument;
    uint8_t payload[8];
    PutBigEndian32(payload, flashAddress);
    PutBigEndian16(payload + 4, blockLength);
    // The block CRC travels as a parameter, so it is big-endian like the rest.
    PutBigEndian16(payload + 6, blockCrc);
    return RunFlashCommand(port, Command::WriteFlashBlock, payload, sizeof payload, reply, dataLength, true);
}

uint16_t FinishAndRunApp(CSerialPort& port, uint32_t imageLength, uint16_t imageCrc, FlashReply& reply,
                         uint16_t& dataLength)
{
    if (!ImageLengthInRange(imageLength))
        return ResultBadArgument;
    uint8_t payload[6];
    PutBigEndian32(payload, imageLength);
    PutBigEndian16(payload + 4, imageCrc);
    return RunFlashCommand(port, Command::FinishAndRunApp, payload, sizeof payload, reply, dataLength);
}
