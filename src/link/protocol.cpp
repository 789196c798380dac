#include "protocol.h"

#include <cstring>

#include "frame.h"
#include "serial_port.h"

const CommandSpec* FindCommand(uint8_t functionCode, int subCode)
{
    for (const CommandSpec& command : Command::kAll) {
        if (command.functionCode == functionCode && command.subCode == subCode)
            return &command;
    }
    return nullptr;
}

uint16_t JudgeAnswer(const CommandSpec& command, const uint8_t* answer, uint32_t collected)
{
    if (collected == 0)
        return ResultNoAnswer;
    if (collected < command.answerLength)
        return ResultBadAnswer;
    // Integrity before identity: a damaged answer to another command is a bad
    // answer, not a foreign one.
    if (!FrameCrcMatches(answer, command.answerLength))
        return ResultBadAnswer;
    if (answer[0] != kDeviceAddress || answer[1] != command.functionCode)
        return ResultBadHeader;
    if (command.subCode != kNoSubCode && answer[2] != static_cast<uint8_t>(command.subCode))
        return ResultBadHeader;
    return ResultOk;
}

uint16_t RunTransaction(CSerialPort& port, const CommandSpec& command, const uint8_t* payload, uint16_t payloadLength,
                        uint8_t* data, uint16_t& dataLength, bool asOneCall)
{
    uint8_t body[kFrameBufferSize] = {};
    uint16_t bodyLength = 0;
    if (command.subCode != kNoSubCode)
        body[bodyLength++] = static_cast<uint8_t>(command.subCode);
    if (payloadLength > 0)
        std::memcpy(body + bodyLength, payload, payloadLength);
    bodyLength = static_cast<uint16_t>(bodyLength + payloadLength);

    uint8_t request[kFrameBufferSize] = {};
    uint8_t answer[kFrameBufferSize] = {};
    const uint16_t requestLength = BuildFrame(request, command.functionCode, body, bodyLength);

    uint32_t collected;
    if (asOneCall) {
        collected = port.TransactPort(request, requestLength, answer, sizeof answer, command.answerLength, command.timeoutMs);
    } else {
        if (port.IsOpen())
            port.PurgePort();
        port.WritePort(request, requestLength);
        collected = port.ReadPortTimed(answer, sizeof answer, command.answerLength, command.timeoutMs);
    }

    const uint16_t result = JudgeAnswer(command, answer, collected);
    if (result != ResultOk)
        return result;
    dataLength = static_cast<uint16_t>(command.answerLength - 4);
    std::memcpy(data, answer + 2, dataLength);
    return ResultOk;
}
