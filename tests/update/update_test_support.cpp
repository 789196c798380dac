/*
 * Holds helpers for update tests: a recorder of progress events, test images, a readable form of
 * captured frames, a temporary folder and a link to a simulated repeater. The recorder guards its
 * events with a mutex, so they may be added on one thread and read on another. MakeImage and
 * LoadedImage work as a pair, the first making a file's bytes and the second padding them.
 */
#include "update_test_support.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>


namespace update_test {

void RecordingProgress::Add(ProgressEvent event)
{
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
}

std::vector<ProgressEvent> RecordingProgress::Events() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<uint32_t> RecordingProgress::Values(ProgressEvent::Kind kind) const
{
    std::vector<uint32_t> values;
    // Works on the copy that Events() returns, so the lock is not held while filtering.
    for (const auto& event : Events())
        if (event.kind == kind)
            values.push_back(event.value);
    return values;
}

std::vector<std::string> RecordingProgress::Texts(ProgressEvent::Kind kind) const
{
    std::vector<std::string> texts;
    for (const auto& event : Events())
        if (event.kind == kind)
            texts.push_back(event.text);
    return texts;
}

std::vector<uint8_t> MakeImage(uint32_t length, uint32_t seed)
{
    std::vector<uint8_t> image(length);
    std::mt19937 noise(seed);
    for (auto& byte : image)
        byte = static_cast<uint8_t>(noise());
    const uint8_t stackPointer[4] = {0x00, 0x50, 0x00, 0x20}; // 0x20005000
    // Copies fewer bytes when the image is shorter than the stack pointer.
    std::copy_n(stackPointer, std::min<uint32_t>(4, length), image.begin());
    return image;
}

std::vector<uint8_t> LoadedImage(std::vector<uint8_t> file)
{
    // Rounds up to a multiple of four and fills with 0xFF: 16385 bytes become 16388.
    file.resize((file.size() + 3) / 4 * 4, 0xFF);
    return file;
}

std::vector<std::string> DescribeFrames(const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<std::string> described;
    std::string last;
    int run = 0;
    auto flush = [&] {
        if (run > 0)
            described.push_back(run == 1 ? last : last + "*" + std::to_string(run));
    };
    for (const auto& frame : frames) {
        char name[8];
        if (frame.size() > 2 && frame[1] == 0x15)
            std::snprintf(name, sizeof name, "15/%02X", frame[2]);
        else
            std::snprintf(name, sizeof name, "%02X", frame.size() > 1 ? frame[1] : 0);
        if (name == last) {
            ++run;
            continue;
        }
        flush();
        last = name;
        run = 1;
    }
    // A run is written out when the name changes, so the last one is still pending here; with no
    // frames, run is 0 and nothing is added.
    flush();
    return described;
}

TempFolder::TempFolder()
{
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("orvalen-update-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

RepeaterLink::RepeaterLink(const sim::DeviceConfig& device, const sim::HostOptions& options)
    : repeater_(device, options)
{
    // The repeater has to start first, as its port is the one opened; if it fails, the port is
    // left alone.
    ready_ = repeater_.Start() && port_.OpenPort(repeater_.PortPath(), 115200);
}

sim::DeviceConfig QuickDevice(sim::Firmware startIn)
{
    sim::DeviceConfig device;
    device.startIn = startIn;
    device.restartMs = 20;
    return device;
}

} // namespace update_test
