// A whole firmware update of the largest image against the virtual repeater
// paced at the link's 115200 bit/s. The wire alone needs (bytes of every
// request and answer) x 10 / 115200 s plus the two 2000 ms restart pauses;
// the ratio of the measured time to that limit is what the host adds.
//
//   update_bench              the paced update, then an unpaced one
//   update_bench --traffic N  N paced updates with the line traffic view's
//                             recorder on the port, each after one without,
//                             alternating; the recorded frames are taken and
//                             formatted every 150 ms on another thread, more
//                             often than the open view does (goal: <= 2 %
//                             slower)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "link/frame.h"
#include "link/frame_recorder.h"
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
    // Stack pointer 0x20005000, reset handler 0x08004101 (Thumb) inside the image.
    const uint8_t vectors[8] = {0x00, 0x50, 0x00, 0x20, 0x01, 0x41, 0x00, 0x08};
    std::copy_n(vectors, 8, image.begin());
    return image;
}

struct Run {
    bool ok = false;
    double seconds = 0;
    uint64_t wireBytes = 0;
};

// What the open traffic view does beside an update: every refresh it takes
// the frames recorded since the last and formats its lines.
class ViewRefresh {
public:
    explicit ViewRefresh(FrameRecorder& recorder) : recorder_(recorder), thread_([this] { Loop(); }) {}
    ~ViewRefresh()
    {
        stop_ = true;
        thread_.join();
    }
    size_t Lines() const { return lines_; }
    size_t Chars() const { return chars_; }

private:
    void Loop()
    {
        std::vector<RecordedFrame> taken;
        uint64_t next = 0;
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            taken.clear();
            next = recorder_.TakeFrom(next, taken);
            for (const RecordedFrame& frame : taken)
                chars_ += TrafficLineOf(frame).size();
            lines_ += taken.size();
        }
    }

    FrameRecorder& recorder_;
    std::atomic<bool> stop_{false};
    size_t lines_ = 0, chars_ = 0;
    std::thread thread_;
};

Run UpdateOnce(const std::vector<uint8_t>& image, uint32_t pacingBitRate, bool traffic = false)
{
    sim::HostOptions host;
    host.pacingBitRate = pacingBitRate;
    sim::VirtualRepeater repeater(sim::DeviceConfig{}, host);
    CSerialPort port;
    if (!repeater.Start() || !port.OpenPort(repeater.PortPath(), kLinkBitRate))
        return {};
    SilentProgress progress;
    UpdateOutcome outcome;
    FrameRecorder recorder;
    std::unique_ptr<ViewRefresh> view;
    if (traffic) {
        recorder.LinkOpened(repeater.PortPath(), Clock::now());
        port.SetObserver(&recorder);
        view = std::make_unique<ViewRefresh>(recorder);
    }
    const auto start = Clock::now();
    const int result = RunUpdateSequence(port, image, progress, outcome);
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    port.SetObserver(nullptr);
    if (view)
        std::printf("  the view took %zu lines (%zu characters); the recorder holds %zu frames\n", view->Lines(),
                    view->Chars(), recorder.Size());
    run.ok = result == kUpdateSucceeded;
    for (const auto& frame : repeater.ReceivedFrames())
        run.wireBytes += frame.size() + (frame[1] == kIdentifyFunction ? kIdentifyAnswerLength : kFlashAnswerLength);
    return run;
}

// Paced updates with the traffic recorder off and on, alternating, so a
// machine's changing load falls on both alike.
int CompareTraffic(const std::vector<uint8_t>& image, int rounds)
{
    std::vector<double> closed, open;
    for (int i = 0; i < rounds; ++i) {
        for (const bool traffic : {false, true}) {
            const Run run = UpdateOnce(image, kLinkBitRate, traffic);
            if (!run.ok) {
                std::fprintf(stderr, "a paced update failed\n");
                return 1;
            }
            std::printf("round %d, traffic view %s: %.3f s\n", i + 1, traffic ? "open  " : "closed", run.seconds);
            (traffic ? open : closed).push_back(run.seconds);
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double ratio = median(open) / median(closed);
    std::printf("median closed %.3f s, open %.3f s: open/closed %.4f (goal <= 1.02)\n", median(closed), median(open),
                ratio);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<uint8_t> image = LargestImage();
    if (argc > 2 && std::strcmp(argv[1], "--traffic") == 0)
        return CompareTraffic(image, std::max(1, std::atoi(argv[2])));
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
