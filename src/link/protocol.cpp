#include "link/protocol.h"

#include <algorithm>

#include "link/frame_observer.h"
#include "link/serial_port.h"

namespace {

// Every answer of the table has a header and a CRC and fits one frame buffer.
constexpr bool AnswersFitTheFrameBuffer()
{
    return std::all_of(std::begin(Command::kAll), std::end(Command::kAll), [](const CommandSpec& command) {
        return command.answerLength >= kFrameOverhead && command.answerLength <= kFrameBufferSize;
    });
}
static_assert(AnswersFitTheFrameBuffer());
static_assert(Command::WriteSettings.AnswerDataLength() == 1 && Command::ResetCan.AnswerDataLength() == 1);

} // namespace

const CommandSpec* FindCommand(uint8_t functionCode, int subCode)
{
    for (const CommandSpec& command : Command::kAll) {
        if (command.functionCode == functionCode && command.subCode == subCode)
            return &command;
    }
    return nullptr;
}

CommandResult JudgeAnswer(const CommandSpec& command, const uint8_t* answer, uint32_t collected)
{
    if (collected == 0)
        return CommandResult::NoAnswer;
    if (collected < command.answerLength)
        return CommandResult::BadAnswer;
    // Integrity before identity: a damaged answer to another command is a bad
    // answer, not a foreign one.
    if (!FrameCrcMatches(answer, command.answerLength))
        return CommandResult::BadAnswer;
    if (answer[0] != kDeviceAddress || answer[kFunctionCodeOffset] != command.functionCode)
        return CommandResult::BadHeader;
    if (command.subCode != kNoSubCode && answer[kSubCodeOffset] != static_cast<uint8_t>(command.subCode))
        return CommandResult::BadHeader;
    return CommandResult::Ok;
}

CommandAnswer RunTransaction(CSerialPort& port, const CommandSpec& command, std::span<const uint8_t> payload,
                             bool asOneCall)
{
    CommandAnswer answer;
    const size_t subCodeLength = command.subCode != kNoSubCode ? 1 : 0;
    if (payload.size() > kMaxFramePayload - subCodeLength) {
        answer.result = CommandResult::BadArgument;
        return answer;
    }
    uint8_t body[kMaxFramePayload] = {};
    if (subCodeLength != 0)
        body[0] = static_cast<uint8_t>(command.subCode);
    std::copy(payload.begin(), payload.end(), body + subCodeLength);
    const auto bodyLength = static_cast<uint16_t>(subCodeLength + payload.size());

    uint8_t request[kFrameBufferSize] = {};
    uint8_t received[kFrameBufferSize] = {};
    const uint16_t requestLength = BuildFrame(request, command.functionCode, body, bodyLength);

    FrameObserver* const observer = port.Observer();
    if (observer != nullptr)
        observer->Sent(std::span<const uint8_t>(request, requestLength));
    uint32_t collected;
    if (asOneCall) {
        collected = port.TransactPort(request, requestLength, received, sizeof received, command.answerLength,
                                      command.timeoutMs);
    } else {
        if (port.IsOpen())
            port.PurgePort();
        // The count is left alone on purpose: a port that went away while
        // writing is already marked lost and ends the collection at once; a
        // write the line would not take whole ends as no answer once the
        // time-out has passed, which also lets the repeater's frame gap run
        // out before the next request follows the torn one.
        (void)port.WritePort(request, requestLength);
        collected = port.ReadPortTimed(received, sizeof received, command.answerLength, command.timeoutMs);
    }

    answer.result = JudgeAnswer(command, received, collected);
    // A whole sound answer that came before the port went stands; anything
    // less is the lost port's doing, not the repeater's.
    if (answer.result != CommandResult::Ok && port.PortLost())
        answer.result = CommandResult::PortLost;
    if (observer != nullptr)
        observer->Received(std::span<const uint8_t>(received, std::min<size_t>(collected, sizeof received)),
                           answer.result);
    if (answer.result == CommandResult::Ok)
        std::copy_n(received + kFrameHeaderSize, command.AnswerDataLength(), answer.data.begin());
    return answer;
}

CommandResult RunStatusCommand(CSerialPort& port, const CommandSpec& command, std::span<const uint8_t> payload,
                               uint8_t& status)
{
    const CommandAnswer answer = RunTransaction(port, command, payload);
    if (answer.result == CommandResult::Ok)
        status = answer.data[0];
    return answer.result;
}
