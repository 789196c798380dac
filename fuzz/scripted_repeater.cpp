/*
 * Turns the bytes a host writes into timed replies from the repeater model. Answer gathers them in
 * heard_, cuts off whole requests and passes each to Serve, which schedules the model's reply on
 * the line clock. Input during a restart or after a hang-up is dropped, so Answer finishes a due
 * restart before it tests for one.
 */
#include "fuzz/scripted_repeater.h"

#include "sim/virtual_repeater.h" // kResyncGapMs

ScriptedRepeater::ScriptedRepeater(const sim::DeviceConfig& device) : model_(device) {}

void ScriptedRepeater::FinishRestartIfDue()
{
    if (!restartInto_ || ScriptedClockMs() < restartAtMs_)
        return;
    model_.FinishRestart(*restartInto_);
    restartInto_.reset();
    heard_.clear();
    discarding_ = false;
}

void ScriptedRepeater::Answer(std::span<const uint8_t> bytes)
{
    const uint32_t now = ScriptedClockMs();
    FinishRestartIfDue();
    if (hungUp_ || restartInto_)
        return;
    if (now - lastByteMs_ > sim::kResyncGapMs) {
        heard_.clear();
        discarding_ = false;
    }
    // Discarded bytes count as line activity too, so garbage is over only after a real gap.
    lastByteMs_ = now;
    if (discarding_)
        return;
    heard_.insert(heard_.end(), bytes.begin(), bytes.end());
    std::vector<uint8_t> frame;
    // Serve may hang up or begin a restart, and requests left in heard_ must then go unanswered.
    while (!hungUp_ && !restartInto_) {
        const sim::RequestCut cut = sim::CutRequest(heard_, frame);
        if (cut == sim::RequestCut::NeedMore)
            return;
        if (cut == sim::RequestCut::Garbage) {
            heard_.clear();
            discarding_ = true;
            return;
        }
        Serve(frame);
    }
}

void ScriptedRepeater::Serve(const std::vector<uint8_t>& frame)
{
    const sim::Reply reply = model_.Handle(frame);
    if (reply.hangUp) {
        hungUp_ = true;
        return;
    }
    ScheduleIn(reply.delayMs, reply.bytes);
    if (reply.restartInto) {
        heard_.clear();
        restartInto_ = reply.restartInto;
        restartAtMs_ = ScriptedClockMs() + reply.delayMs + reply.restartMs;
    }
}
