#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "link/frame.h"

class CSerialPort;

// Result of every device command. The numbers are what scripts, JSON output
// and orvalenctl's exit status have always shown, so they never change.
enum class CommandResult : uint16_t {
    Ok = 0,
    BadArgument = 2, // refused before anything was sent
    NoAnswer = 3,
    BadAnswer = 4, // short or damaged
    BadHeader = 5, // sound, but from another address or for another command
    // The system reported the port itself gone (a pulled USB adapter, a
    // closed pseudo-terminal): nothing more can pass until it is opened
    // again. 8, not 6: orvalenctl exits with a failed exchange's own number,
    // and 6 and 7 are already its refusal and system statuses.
    PortLost = 8,
};

// The number a result is shown as.
constexpr int ResultCode(CommandResult result)
{
    return static_cast<int>(result);
}

inline constexpr int kNoSubCode = -1;

// One row of the command table: what is sent and how the answer is awaited.
struct CommandSpec {
    uint8_t functionCode;
    int subCode;            // kNoSubCode, or the 0x15 sub-code echoed in answer byte 2
    uint16_t requestLength; // whole request frame, CRC included; a flash packet adds its data bytes
    uint16_t answerLength;  // whole answer frame, CRC included
    uint32_t timeoutMs;

    // The answer bytes between header and CRC.
    constexpr uint16_t AnswerDataLength() const { return static_cast<uint16_t>(answerLength - kFrameOverhead); }
};

namespace Command {
inline constexpr CommandSpec ReadIdentification{0x2B, kNoSubCode, 4, 8, 3000};
inline constexpr CommandSpec ReadStatusCounters{0x04, kNoSubCode, 4, 100, 5000};
inline constexpr CommandSpec ReadSettings{0x03, kNoSubCode, 4, 32, 3000};
inline constexpr CommandSpec WriteSettings{0x10, kNoSubCode, 32, 5, 5000};
inline constexpr CommandSpec ResetCan{0x17, kNoSubCode, 4, 5, 5000};
inline constexpr CommandSpec EnterBootLoader{0x15, 0x10, 5, 6, 5000};
inline constexpr CommandSpec PrepareFlashUpdate{0x15, 0x20, 5, 6, 3000};
inline constexpr CommandSpec EraseFlash{0x15, 0x30, 9, 6, 10000};
inline constexpr CommandSpec SendFlashPacket{0x15, 0x40, 7, 6, 3000};
inline constexpr CommandSpec WriteFlashBlock{0x15, 0x50, 13, 6, 5000};
inline constexpr CommandSpec FinishAndRunApp{0x15, 0xF0, 11, 6, 3000};

inline constexpr uint8_t kFlashFunctionCode = 0x15; // the one function code with sub-codes

inline constexpr CommandSpec kAll[] = {
    ReadIdentification, ReadStatusCounters, ReadSettings,   WriteSettings,   ResetCan,        EnterBootLoader,
    PrepareFlashUpdate, EraseFlash,         SendFlashPacket, WriteFlashBlock, FinishAndRunApp,
};
} // namespace Command

// The table row of a request by its function code and, for 0x15, sub-code;
// nullptr for anything the repeater does not know.
const CommandSpec* FindCommand(uint8_t functionCode, int subCode);

// The most answer data any frame can carry.
inline constexpr uint16_t kMaxAnswerData = kFrameBufferSize - kFrameOverhead;

// What one exchange hands back. On Ok `data` starts with exactly
// command.AnswerDataLength() answer bytes, so a caller never checks a length.
struct CommandAnswer {
    CommandResult result = CommandResult::NoAnswer;
    std::array<uint8_t, kMaxAnswerData> data{};
};

// The transaction rule: build, purge, write, collect, judge. `payload` follows
// the function code (for 0x15 the caller leaves out the sub-code; it is taken
// from the command). A payload too long for one frame is refused with
// BadArgument before anything is sent. `asOneCall` sends through
// CSerialPort::TransactPort.
CommandAnswer RunTransaction(CSerialPort& port, const CommandSpec& command, std::span<const uint8_t> payload = {},
                             bool asOneCall = false);

// A command answered by one status byte (0 = done): on Ok sets `status`,
// otherwise leaves it as it was.
CommandResult RunStatusCommand(CSerialPort& port, const CommandSpec& command, std::span<const uint8_t> payload,
                               uint8_t& status);

// Judges a collected answer by the rule's order: nothing, short, CRC, header.
CommandResult JudgeAnswer(const CommandSpec& command, const uint8_t* answer, uint32_t collected);
