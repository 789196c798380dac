#pragma once
#include <cstdint>

class CSerialPort;

// Result codes of every device command.
inline constexpr uint16_t ResultOk = 0;
inline constexpr uint16_t ResultBadArgument = 2;
inline constexpr uint16_t ResultNoAnswer = 3;
inline constexpr uint16_t ResultBadAnswer = 4;
inline constexpr uint16_t ResultBadHeader = 5;

inline constexpr int kNoSubCode = -1;

// One row of the command table: what is sent and how the answer is awaited.
struct CommandSpec {
    uint8_t functionCode;
    int subCode;            // kNoSubCode, or the 0x15 sub-code echoed in answer byte 2
    uint16_t requestLength; // whole request frame, CRC included; a flash packet adds its data bytes
    uint16_t answerLength;  // whole answer frame, CRC included
    uint32_t timeoutMs;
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

// The transaction rule: build, purge, write, collect, judge. `payload` follows
// the function code (for 0x15 the caller leaves out the sub-code; it is taken
// from the command). On ResultOk the answer data (bytes 2 .. length-3) go to
// `data` and `dataLength`; otherwise both are left as the caller set them.
// `asOneCall` sends through CSerialPort::TransactPort.
uint16_t RunTransaction(CSerialPort& port, const CommandSpec& command, const uint8_t* payload, uint16_t payloadLength,
                        uint8_t* data, uint16_t& dataLength, bool asOneCall = false);

// Judges a collected answer by the rule's order: nothing, short, CRC, header.
uint16_t JudgeAnswer(const CommandSpec& command, const uint8_t* answer, uint32_t collected);
