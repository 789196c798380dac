// The simulator's side of the line: any bytes, in chunks as they might
// arrive, cut into requests by the framing rule of the virtual repeater and
// handled by the repeater model in either firmware. A fault-free device must
// answer every request it accepts with one sound frame of the length the
// command table gives, for the command that was asked.
#include <vector>

#include "fuzz/fuzz_input.h"
#include "link/frame.h"
#include "link/protocol.h"
#include "sim/repeater_model.h"

namespace {

void CheckReply(const std::vector<uint8_t>& request, const sim::Reply& reply)
{
    FUZZ_CHECK(!reply.hangUp);
    if (reply.bytes.empty())
        return; // a request the firmware ignores
    const uint8_t functionCode = request[kFunctionCodeOffset];
    const int subCode = functionCode == Command::kFlashFunctionCode ? request[kSubCodeOffset] : kNoSubCode;
    const CommandSpec* command = FindCommand(functionCode, subCode);
    FUZZ_CHECK(command != nullptr);
    FUZZ_CHECK(reply.bytes.size() == command->answerLength);
    FUZZ_CHECK(JudgeAnswer(*command, reply.bytes.data(), static_cast<uint32_t>(reply.bytes.size())) ==
               CommandResult::Ok);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    sim::DeviceConfig device;
    device.startIn = in.Flag() ? sim::Firmware::Boot : sim::Firmware::Application;
    sim::RepeaterModel model(device);
    std::vector<uint8_t> heard;
    std::vector<uint8_t> frame;
    while (!in.Empty()) {
        const auto chunk = in.Take(in.Byte());
        heard.insert(heard.end(), chunk.begin(), chunk.end());
        for (;;) {
            const sim::RequestCut cut = sim::CutRequest(heard, frame);
            if (cut == sim::RequestCut::NeedMore)
                break;
            if (cut == sim::RequestCut::Garbage) {
                // The device drops what it heard and waits for a quiet line.
                heard.clear();
                break;
            }
            FUZZ_CHECK(FrameCrcMatches(frame.data(), static_cast<uint16_t>(frame.size())));
            const sim::Reply reply = model.Handle(frame);
            CheckReply(frame, reply);
            if (reply.restartInto)
                model.FinishRestart(*reply.restartInto);
        }
    }
    return 0;
}
