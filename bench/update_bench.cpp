// A whole firmware update of the largest image against the virtual repeater
// paced at the link's 115200 bit/s. The wire alone needs (bytes of every
// request and answer) x 10 / 115200 s plus the two 2000 ms restart pauses;
// the ratio of the measured time to that limit is what the host adds.
#include <chrono>
#include <cstdio>
#include <random>

#include "image_file.h"
#include "serial_port.h"
#include "update_sequence.h"
#include "virtual_repeater.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kBitRate = 115200;
constexpr uint32_t kImageLength = 239616;
constexpr uint8_t kIdentifyFunction = 0x2B;
constexpr uint32_t kIdentifyAnswerLength = 8;
constexpr uint32_t kFlashAnswerLength = 6;

class SilentProgress : public IUpdateProgress {
public:
    void ResetProgress(uint32_t) override {}
    void SetProgressText(const char*) override {}
    void ReportFlashProgress(uint32_t) override {}
    void FinishProgress(const char*) override {}
};

void PlaceLargestImage()
{
    ClearImageBuffer();
    std::mt19937 noise(42);
    for (uint32_t i = 0; i < kImageLength; ++i)
        g_imageBuffer[i] = static_cast<uint8_t>(noise());
    g_imageBuffer[0] = 0x00;
    g_imageBuffer[1] = 0x50;
    g_imageBuffer[2] = 0x00;
    g_imageBuffer[3] = 0x20;
    g_imageLength = kImageLength;
}

struct Run {
    bool ok = false;
    double seconds = 0;
    uint64_t wireBytes = 0;
};

Run UpdateOnce(uint32_t pacingBitRate)
{
    sim::HostOptions host;
    host.pacingBitRate = pacingBitRate;
    sim::VirtualRepeater repeater(sim::DeviceConfig{}, host);
    CSerialPort port;
    if (!repeater.Start() || !port.OpenPort(repeater.PortPath(), kBitRate))
        return {};
    SilentProgress progress;
    UpdateOutcome outcome;
    const auto start = Clock::now();
    const int result = RunUpdateSequence(port, progress, outcome);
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
    PlaceLargestImage();
    const double pauses = 2 * std::chrono::duration<double>(UpdateOptions{}.restartPause).count();

    const Run paced = UpdateOnce(kBitRate);
    if (!paced.ok) {
        std::fprintf(stderr, "the paced update failed\n");
        return 1;
    }
    const double limit = static_cast<double>(paced.wireBytes) * 10.0 / kBitRate + pauses;
    std::printf("update of %u bytes at %u bit/s: %llu bytes on the wire\n", kImageLength, kBitRate,
                static_cast<unsigned long long>(paced.wireBytes));
    std::printf("measured %.3f s, limit %.3f s, ratio %.4f (goal <= 1.05)\n", paced.seconds, limit,
                paced.seconds / limit);

    const Run unpaced = UpdateOnce(0);
    if (!unpaced.ok) {
        std::fprintf(stderr, "the unpaced update failed\n");
        return 1;
    }
    std::printf("unpaced: %.3f s, %.3f s without the two restart pauses\n", unpaced.seconds, unpaced.seconds - pauses);
    return 0;
}
