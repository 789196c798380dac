/*
 * Builds the parameters of each flash step, checks their ranges and runs the exchange. Every
 * public function ends in RunFlashCommand, which calls RunTransaction and copies the two answer
 * bytes into the caller's reply. Multi-byte parameters go out big-endian. No state is kept here,
 * so the order of the steps is up to the caller.
 */
#include "link/flash_commands.h"

#include <algorithm>

#include "link/frame.h"

namespace {

// RunFlashCommand reads exactly two answer bytes, so the declared answer length has to match
// FlashReply.
static_assert(Command::EnterBootLoader.AnswerDataLength() == sizeof(FlashReply));

// The reply is written only on Ok, since the answer data is meaningful only then. Only
// WriteFlashBlock sets asOneCall, which is handed on to RunTransaction.
CommandResult RunFlashCommand(CSerialPort& port, const CommandSpec& command, std::span<const uint8_t> payload,
                              FlashReply& reply, bool asOneCall = false)
{
    const CommandAnswer answer = RunTransaction(port, command, payload, asOneCall);
    if (answer.result == CommandResult::Ok)
        reply = FlashReply{answer.data[0], answer.data[1]};
    return answer.result;
}

bool ImageLengthInRange(uint32_t imageLength)
{
    return imageLength >= kImageLengthMin && imageLength <= kImageLengthMax;
}

} // namespace

CommandResult EnterBootLoader(CSerialPort& port, FlashReply& reply)
{
    return RunFlashCommand(port, Command::EnterBootLoader, {}, reply);
}

CommandResult PrepareFlashUpdate(CSerialPort& port, FlashReply& reply)
{
    return RunFlashCommand(port, Command::PrepareFlashUpdate, {}, reply);
}

CommandResult EraseFlash(CSerialPort& port, uint32_t imageLength, FlashReply& reply)
{
    if (!ImageLengthInRange(imageLength))
        return CommandResult::BadArgument;
    uint8_t payload[4];
    PutBigEndian32(payload, imageLength);
    return RunFlashCommand(port, Command::EraseFlash, payload, reply);
}

CommandResult SendFlashPacket(CSerialPort& port, uint8_t packetIndex, uint8_t dataLength, const uint8_t* bytes,
                              FlashReply& reply)
{
    // Indexes run from 0 to 31 and lengths from 2 to 32; the upper bound also keeps the copy below
    // inside the payload array.
    if (packetIndex >= kFlashPacketsPerBlock || dataLength < 2 || dataLength > kFlashPacketSize)
        return CommandResult::BadArgument;
    uint8_t payload[2 + kFlashPacketSize];
    payload[0] = packetIndex;
    payload[1] = dataLength;
    std::copy_n(bytes, dataLength, payload + 2);
    // Only the filled part is sent: 2 bytes of prefix plus the data, so 34 bytes for a full
    // packet.
    return RunFlashCommand(port, Command::SendFlashPacket, std::span<const uint8_t>(payload, 2u + dataLength), reply);
}

CommandResult WriteFlashBlock(CSerialPort& port, uint32_t flashAddress, uint16_t blockLength, uint16_t blockCrc,
                              FlashReply& reply)
{
    // The sum is taken in 64 bits because in 32 bits 0xFFFFFFFF + 1024 would wrap to 0x3FF and
    // pass. A 1024-byte block may start no later than 0x0803EBFF.
    if (blockLength < 2 || blockLength > kFlashBlockSize || flashAddress < kFlashApplicationStart ||
        uint64_t{flashAddress} + blockLength > kFlashApplicationLimit)
        return CommandResult::BadArgument;
    uint8_t payload[8];
    PutBigEndian32(payload, flashAddress);
    PutBigEndian16(payload + 4, blockLength);
    // The block CRC travels as a parameter, so it is big-endian like the rest.
    PutBigEndian16(payload + 6, blockCrc);
    return RunFlashCommand(port, Command::WriteFlashBlock, payload, reply, true);
}

CommandResult FinishAndRunApp(CSerialPort& port, uint32_t imageLength, uint16_t imageCrc, FlashReply& reply)
{
    if (!ImageLengthInRange(imageLength))
        return CommandResult::BadArgument;
    uint8_t payload[6];
    PutBigEndian32(payload, imageLength);
    PutBigEndian16(payload + 4, imageCrc);
    return RunFlashCommand(port, Command::FinishAndRunApp, payload, reply);
}
