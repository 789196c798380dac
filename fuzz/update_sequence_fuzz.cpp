// The whole firmware update against the repeater model behind a scripted
// line, with faults the fuzzer chooses (lost requests, damaged, late, foreign
// or refused answers, a dropped line) and an image of a chosen length and
// content. Whatever happens, success may be reported only when the device's
// flash holds exactly the image and the device ran it.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/scripted_repeater.h"
#include "link/flash_commands.h"
#include "link/protocol.h"
#include "update/update_sequence.h"

namespace {

class QuietProgress : public IUpdateProgress {
public:
    void ResetProgress(uint32_t) override {}
    void BeginStep(UpdateStep) override {}
    void ReportFlashProgress(uint32_t) override {}
    void FinishProgress(UpdateEnd, UpdateStep) override {}
};

constexpr uint32_t kMaxFaults = 4;
// Enough to reach past one time-out, and the bound the simulator puts on counts.
constexpr uint32_t kMaxDelayMs = 12000;
constexpr uint32_t kMaxByteCount = 4096;

sim::FaultRule FaultFrom(FuzzInput& in)
{
    const CommandSpec& command = Command::kAll[in.Below(std::size(Command::kAll))];
    sim::FaultRule rule;
    rule.functionCode = command.functionCode;
    rule.subCode = in.Flag() ? -1 : command.subCode;
    rule.kind = static_cast<sim::FaultKind>(in.Below(static_cast<uint32_t>(sim::FaultKind::HangUp) + 1));
    // Mostly early requests, now and then deep into the flashing.
    rule.skip = in.Flag() ? in.Below(4) : in.Below(1200);
    rule.count = in.Below(3);
    rule.param = rule.kind == sim::FaultKind::LateAnswer ? in.Below(kMaxDelayMs) : in.Below(kMaxByteCount);
    return rule;
}

std::vector<uint8_t> ImageFrom(FuzzInput& in)
{
    // Short images keep a run fast; the image's length is a multiple of four,
    // as the loader pads it.
    const uint32_t length = (kImageLengthMin + 3 + in.Below(4 * kFlashBlockSize)) & ~3u;
    std::vector<uint8_t> image(length, 0xFF);
    const uint8_t seed = in.Byte();
    for (uint32_t i = 0; i < length; ++i)
        image[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
    // A few chosen spots, 0xFF among them: erased-looking data must be
    // programmed all the same.
    for (uint32_t n = in.Below(8); n > 0; --n)
        image[in.Below(length)] = in.Byte();
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    sim::DeviceConfig device;
    device.startIn = in.Flag() ? sim::Firmware::Boot : sim::Firmware::Application;
    // The sequence's pause stays real time, so the device restarts at once.
    device.restartMs = 0;
    ScriptedRepeater repeater(device);
    for (uint32_t n = in.Below(kMaxFaults + 1); n > 0; --n)
        repeater.Model().AddFault(FaultFrom(in));
    const std::vector<uint8_t> image = ImageFrom(in);

    AttachScriptedPeer("repeater", &repeater);
    CSerialPort port;
    FUZZ_CHECK(port.OpenPort("repeater", kLinkBitRate));
    QuietProgress progress;
    UpdateOutcome outcome;
    UpdateOptions options;
    options.restartPause = std::chrono::milliseconds(0);
    const int result = RunUpdateSequence(port, image, progress, outcome, options);
    AttachScriptedPeer("repeater", nullptr);

    FUZZ_CHECK(result == outcome.result);
    FUZZ_CHECK(result == kUpdateSucceeded || result == kUpdateFailed);
    if (result != kUpdateSucceeded)
        return 0;
    repeater.FinishRestartIfDue();
    sim::RepeaterModel& model = repeater.Model();
    FUZZ_CHECK(model.FlashImage(static_cast<uint32_t>(image.size())) == image);
    FUZZ_CHECK(model.LastFinishedImageLength() == image.size());
    FUZZ_CHECK(model.Running() == sim::Firmware::Application);
    FUZZ_CHECK(outcome.versionMajor == device.appMajor && outcome.versionMinor == device.appMinor);
    return 0;
}
