// A whole firmware update of the largest image against the virtual repeater
// paced at the link's 115200 bit/s. The wire alone needs (bytes of every
// request and answer) x 10 / 115200 s plus the two 2000 ms restart pauses;
// the ratio of the measured time to that limit is what the host adds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "link/frame.h"
#include "link/serial_port.h"
#include "sim/virtual_repeater.h"
#include "update/update_sequence.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kImageLength = 239616;
constexpr uint8_t kIdentifyFunction = 0x2B;
constexpr uint32_t kIdentifyAnswerLength = 8;
constexpr uint32_t kFlashAnswerLength = 6;

class SilentProgress : public IUpdateProgress {
public:
    void ResetProgress(uint32_t) override {}
    void BeginStep(UpdateStep) override {}
    void ReportFlashProgress(uint32_t) override {}
    void FinishProgress(UpdateEnd, UpdateStep) override {}
};

std::vector<uint8_t> LargestImage()
{
    std::vector<uint8_t> image(kImageLength);
    std::mt19937 noise(42);
    for (uint8_t& byte : image)
        byte = static_cast<uint8_t>(noise());
    const uint8_t stackPointer[4] = {0x00, 0x50, 0x00, 0x20}; // 0x20005000
    std::copy_n(stackPointer, 4, image.begin());
    return image;
}

struct Run {
    bool ok = false;
    double seconds = 0;
    uint64_t wireBytes = 0;
};

Run UpdateOnce(const std::vector<uint8_t>& image, uint32_t pacingBitRate)
{
    sim::HostOptions host;
    host.pacingBitRate = pacingBitRate;
    sim::VirtualRepeater repeater(sim::DeviceConfig{}, host);
    CSerialPort port;
    if (!repeater.Start() || !port.OpenPort(repeater.PortPath(), kLinkBitRate))
        return {};
    SilentProgress progress;
    UpdateOutcome outcome;
    const auto start = Clock::now();
    const int result = RunUpdateSequence(port, image, progress, outcome);
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.ok = result == kUpdateSucceeded;
    for (const auto& frame : repeater.ReceivedFrames())
        run.wireBytes += frame.size() + (frame[1] == kIdentifyFunction ? kIdentifyAnswerLength : kFlashAnswerLength);
    return run;
}

} // namespace

int main()
{
    const std::vector<uint8_t> image = LargestImage();
    const double pauses = 2 * std::chrono::duration<double>(UpdateOptions{}.restartPause).count();

    const Run paced = UpdateOnce(image, kLinkBitRate);
    if (!paced.ok) {
        std::fprintf(stderr, "the paced update failed\n");
        return 1;
    }
    const double limit = static_cast<double>(paced.wireBytes) * 10.0 / kLinkBitRate + pauses;
    std::printf("update of %u bytes at %u bit/s: %llu bytes on the wire\n", kImageLength, kLinkBitRate,
                static_cast<unsigned long long>(paced.wireBytes));
    std::printf("measured %.3f s, limit %.3f s, ratio %.4f (goal <= 1.05)\n", paced.seconds, limit,
                paced.seconds / limit);

    const Run unpaced = UpdateOnce(image, 0);
    if (!unpaced.ok) {
        std::fprintf(stderr, "the unpaced update failed\n");
        return 1;
    }
    std::printf("unpaced: %.3f s, %.3f s without the two restart pauses\n", unpaced.seconds, unpaced.seconds - pauses);
    return 0;
}
