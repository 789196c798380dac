#pragma once
#include <optional>
#include <span>
#include <vector>

#include "link/scripted/scripted_line.h"
#include "sim/repeater_model.h"

// The repeater model at the far end of a scripted line: requests are framed
// by the same rule as on the pseudo-terminal, answers arrive after the
// model's delay, and a restart keeps the device deaf for its restart time,
// all on the line clock.
class ScriptedRepeater : public ScriptedLine {
public:
    explicit ScriptedRepeater(const sim::DeviceConfig& device = sim::DeviceConfig{});

    sim::RepeaterModel& Model() { return model_; }
    // Ends a restart whose time is over, as the device would without being
    // spoken to.
    void FinishRestartIfDue();

protected:
    void Answer(std::span<const uint8_t> bytes) override;

private:
    void Serve(const std::vector<uint8_t>& frame);

    sim::RepeaterModel model_;
    std::vector<uint8_t> heard_;
    bool discarding_ = false;
    bool hungUp_ = false;
    uint32_t lastByteMs_ = 0;
    std::optional<sim::Firmware> restartInto_;
    uint32_t restartAtMs_ = 0;
};
