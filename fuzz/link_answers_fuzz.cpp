// Every command routine against answers scripted by the fuzzer: stale bytes
// on the line before the request, then chunks arriving at chosen times after
// it, some past the time-out. The routine's result must be what the
// transaction rule makes of exactly the bytes that arrived within the
// time-out, its output must be the answer's data on Ok and untouched
// otherwise, and only a refused argument may keep the request off the line.
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "link/crc16_modbus.h"
#include "link/flash_commands.h"
#include "link/frame.h"
#include "link/identification.h"
#include "link/scripted/scripted_line.h"
#include "link/settings_commands.h"
#include "link/status_commands.h"

namespace {

constexpr uint8_t kUntouched = 0xA5;
constexpr size_t kMaxScriptBytes = 1024; // well below one poll buffer, so no poll is ever dropped

// Schedules the fuzzer's answer when the request goes out, and keeps the
// timetable as it stood then: what the host may collect.
class AnswerScript : public ScriptedLine {
public:
    struct Chunk {
        uint32_t delayMs;
        std::vector<uint8_t> bytes;
    };
    std::vector<Chunk> chunks;
    std::vector<Arrival> expected;
    uint32_t writtenAtMs = 0;

protected:
    void Answer(std::span<const uint8_t>) override
    {
        writtenAtMs = ScriptedClockMs();
        for (const Chunk& chunk : chunks)
            ScheduleIn(chunk.delayMs, chunk.bytes);
        expected = Pending();
    }
};

struct Routine {
    const CommandSpec* command;
    // Runs the routine into `output` (its result bytes, left alone unless Ok).
    std::function<CommandResult(CSerialPort&, FuzzInput&, std::vector<uint8_t>&)> run;
};

std::vector<uint8_t> Untouched(size_t size)
{
    return std::vector<uint8_t>(size, kUntouched);
}

template <size_t N>
void CopyOut(const std::array<uint8_t, N>& from, std::vector<uint8_t>& output)
{
    output.assign(from.begin(), from.end());
}

const std::vector<Routine>& Routines()
{
    static const std::vector<Routine> routines = {
        {&Command::ReadIdentification,
         [](CSerialPort& port, FuzzInput&, std::vector<uint8_t>& out) {
             DeviceIdentity id{kUntouched, kUntouched, kUntouched, kUntouched};
             const CommandResult result = ReadIdentification(port, id);
             out = {id.versionMajor, id.versionMinor, id.productCode, id.firmwareKind};
             return result;
         }},
        {&Command::ReadStatusCounters,
         [](CSerialPort& port, FuzzInput&, std::vector<uint8_t>& out) {
             StatusData data;
             data.fill(kUntouched);
             const CommandResult result = ReadStatusCounters(port, data);
             CopyOut(data, out);
             return result;
         }},
        {&Command::ReadSettings,
         [](CSerialPort& port, FuzzInput&, std::vector<uint8_t>& out) {
             SettingsBlock block;
             block.fill(kUntouched);
             const CommandResult result = ReadSettings(port, block);
             CopyOut(block, out);
             return result;
         }},
        {&Command::WriteSettings,
         [](CSerialPort& port, FuzzInput& in, std::vector<uint8_t>& out) {
             SettingsBlock block{};
             const auto bytes = in.Take(block.size());
             std::copy(bytes.begin(), bytes.end(), block.begin());
             uint8_t status = kUntouched;
             const CommandResult result = WriteSettings(port, block, status);
             out = {status};
             return result;
         }},
        {&Command::ResetCan,
         [](CSerialPort& port, FuzzInput&, std::vector<uint8_t>& out) {
             uint8_t status = kUntouched;
             const CommandResult result = ResetCan(port, status);
             out = {status};
             return result;
         }},
        {&Command::EnterBootLoader,
         [](CSerialPort& port, FuzzInput&, std::vector<uint8_t>& out) {
             FlashReply reply{kUntouched, kUntouched};
             const CommandResult result = EnterBootLoader(port, reply);
             out = {reply.echoCode, reply.replyStatus};
             return result;
         }},
        {&Command::PrepareFlashUpdate,
         [](CSerialPort& port, FuzzInput&, std::vector<uint8_t>& out) {
             FlashReply reply{kUntouched, kUntouched};
             const CommandResult result = PrepareFlashUpdate(port, reply);
             out = {reply.echoCode, reply.replyStatus};
             return result;
         }},
        {&Command::EraseFlash,
         [](CSerialPort& port, FuzzInput& in, std::vector<uint8_t>& out) {
             FlashReply reply{kUntouched, kUntouched};
             const CommandResult result = EraseFlash(port, in.Long(), reply);
             out = {reply.echoCode, reply.replyStatus};
             return result;
         }},
        {&Command::SendFlashPacket,
         [](CSerialPort& port, FuzzInput& in, std::vector<uint8_t>& out) {
             FlashReply reply{kUntouched, kUntouched};
             const uint8_t index = in.Byte();
             const uint8_t length = in.Byte();
             std::array<uint8_t, 255> data{};
             const auto bytes = in.Take(std::min<size_t>(length, kFlashPacketSize));
             std::copy(bytes.begin(), bytes.end(), data.begin());
             const CommandResult result = SendFlashPacket(port, index, length, data.data(), reply);
             out = {reply.echoCode, reply.replyStatus};
             return result;
         }},
        {&Command::WriteFlashBlock,
         [](CSerialPort& port, FuzzInput& in, std::vector<uint8_t>& out) {
             FlashReply reply{kUntouched, kUntouched};
             const uint32_t address = in.Flag() ? kFlashApplicationStart + in.Below(kImageLengthMax) : in.Long();
             const uint16_t length = in.Word();
             const CommandResult result = WriteFlashBlock(port, address, length, in.Word(), reply);
             out = {reply.echoCode, reply.replyStatus};
             return result;
         }},
        {&Command::FinishAndRunApp,
         [](CSerialPort& port, FuzzInput& in, std::vector<uint8_t>& out) {
             FlashReply reply{kUntouched, kUntouched};
             const uint32_t length = in.Long();
             const CommandResult result = FinishAndRunApp(port, length, in.Word(), reply);
             out = {reply.echoCode, reply.replyStatus};
             return result;
         }},
    };
    return routines;
}

// The transaction rule, written out on its own: what the first `count`
// collected bytes of `answer` make.
CommandResult Judged(const CommandSpec& command, const std::vector<uint8_t>& answer, size_t count)
{
    if (count == 0)
        return CommandResult::NoAnswer;
    if (count < command.answerLength)
        return CommandResult::BadAnswer;
    const uint16_t bodyLength = command.answerLength - kFrameCrcSize;
    const uint16_t crc = Crc16Modbus(bodyLength, answer.data());
    if (answer[bodyLength] != (crc & 0xFF) || answer[bodyLength + 1] != (crc >> 8))
        return CommandResult::BadAnswer;
    if (answer[0] != kDeviceAddress || answer[kFunctionCodeOffset] != command.functionCode)
        return CommandResult::BadHeader;
    if (command.subCode != kNoSubCode && answer[kSubCodeOffset] != command.subCode)
        return CommandResult::BadHeader;
    return CommandResult::Ok;
}

void CheckRequest(const CommandSpec& command, const std::vector<uint8_t>& request)
{
    FUZZ_CHECK(request.size() >= command.requestLength);
    FUZZ_CHECK(request[0] == kDeviceAddress && request[kFunctionCodeOffset] == command.functionCode);
    FUZZ_CHECK(command.subCode == kNoSubCode || request[kSubCodeOffset] == command.subCode);
    FUZZ_CHECK(FrameCrcMatches(request.data(), static_cast<uint16_t>(request.size())));
    if (&command != &Command::SendFlashPacket)
        FUZZ_CHECK(request.size() == command.requestLength);
    else
        FUZZ_CHECK(request.size() == command.requestLength + request[kPacketLengthOffset]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const Routine& routine = Routines()[in.Below(static_cast<uint32_t>(Routines().size()))];
    const CommandSpec& command = *routine.command;

    AnswerScript line;
    AttachScriptedPeer("fuzz", &line);
    CSerialPort port;
    FUZZ_CHECK(port.OpenPort("fuzz", kLinkBitRate));
    // Left over from before: the purge must drop it.
    line.ScheduleIn(0, in.Take(in.Below(16)));
    // The routine's own arguments come next, then the answer's timetable.
    const auto argumentBytes = in.Take(40);
    FuzzInput arguments(argumentBytes.data(), argumentBytes.size());
    size_t scripted = 0;
    while (!in.Empty() && scripted < kMaxScriptBytes) {
        // Mostly within the time-out, now and then just past it or far beyond.
        const uint32_t delay = in.Flag() ? in.Below(command.timeoutMs + 3) : in.Below(2 * command.timeoutMs);
        const auto bytes = in.Take(in.Below(command.answerLength + 4));
        line.chunks.push_back({delay, {bytes.begin(), bytes.end()}});
        scripted += bytes.size();
    }

    std::vector<uint8_t> output;
    const CommandResult result = routine.run(port, arguments, output);
    AttachScriptedPeer("fuzz", nullptr);

    if (result == CommandResult::BadArgument) {
        FUZZ_CHECK(line.Writes().empty());
        return 0;
    }
    FUZZ_CHECK(line.Writes().size() == 1);
    FUZZ_CHECK(line.PurgeCount() == 1);
    CheckRequest(command, line.Writes().front());

    // The collection ends once the answer is complete, or at the first
    // millisecond past the time-out.
    const uint32_t end = line.writtenAtMs + command.timeoutMs + 1;
    std::vector<uint8_t> arrived;
    for (const ScriptedLine::Arrival& a : line.expected) {
        if (a.atMs <= end)
            arrived.push_back(a.byte);
    }
    const size_t counted = std::min<size_t>(arrived.size(), command.answerLength);
    FUZZ_CHECK(result == Judged(command, arrived, counted));
    // Never later than needed, never past the time-out.
    FUZZ_CHECK(ScriptedClockMs() <= end);

    if (result == CommandResult::Ok) {
        const size_t taken = std::min<size_t>(output.size(), command.AnswerDataLength());
        FUZZ_CHECK(std::equal(output.begin(), output.begin() + taken, arrived.begin() + kFrameHeaderSize));
    } else {
        FUZZ_CHECK(output == Untouched(output.size()));
    }
    return 0;
}
