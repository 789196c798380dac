#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "serial_port.h"
#include "update_progress.h"
#include "virtual_repeater.h"

namespace update_test {

// Everything a progress view is asked to do, in order.
struct ProgressEvent {
    enum Kind { Reset, Text, Flash, Finish } kind;
    uint32_t value = 0;
    std::string text;
};

class RecordingProgress : public IUpdateProgress {
public:
    void ResetProgress(uint32_t upper) override { Add({ProgressEvent::Reset, upper, {}}); }
    void SetProgressText(const char* text) override { Add({ProgressEvent::Text, 0, text}); }
    void ReportFlashProgress(uint32_t position) override { Add({ProgressEvent::Flash, position, {}}); }
    void FinishProgress(const char* text) override { Add({ProgressEvent::Finish, 0, text}); }

    std::vector<ProgressEvent> Events() const;
    std::vector<uint32_t> Values(ProgressEvent::Kind kind) const;
    std::vector<std::string> Texts(ProgressEvent::Kind kind) const;

private:
    void Add(ProgressEvent event);

    mutable std::mutex mutex_;
    std::vector<ProgressEvent> events_;
};

// Bytes of a plausible application image: the first word points into RAM,
// the rest is seeded noise so misplaced blocks cannot go unnoticed.
std::vector<uint8_t> MakeImage(uint32_t length, uint32_t seed = 1);

// The image a successful load makes of `file`: its bytes, then 0xFF up to a
// whole number of 32-bit words.
std::vector<uint8_t> LoadedImage(std::vector<uint8_t> file);

// The requests as "2B", "15/40" and so on, runs of one kind as "15/40*32".
std::vector<std::string> DescribeFrames(const std::vector<std::vector<uint8_t>>& frames);

// A private folder for test files, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path path_;
};

// The virtual repeater on a pseudo-terminal with the host's port open on it.
class RepeaterLink {
public:
    explicit RepeaterLink(const sim::DeviceConfig& device, const sim::HostOptions& options = {});
    bool Ready() const { return ready_; }
    CSerialPort& Port() { return port_; }
    sim::VirtualRepeater& Repeater() { return repeater_; }

private:
    sim::VirtualRepeater repeater_;
    CSerialPort port_;
    bool ready_ = false;
};

// A repeater that restarts quickly, so tests can pause briefly.
sim::DeviceConfig QuickDevice(sim::Firmware startIn = sim::Firmware::Application);

} // namespace update_test
