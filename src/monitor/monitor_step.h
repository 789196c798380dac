#pragma once
#include <cstdint>

#include "link/status_commands.h"
#include "monitor/poll_status.h"

class CSerialPort;

// What one status answer means for a polling run.
enum class MonitorVerdict {
    Counters, // a sound answer: show it and go on
    Skip,     // a lone bad answer: nothing to show, go on
    Stop,     // silence, a lost port, or the last of kMonitorFailuresToStop bad answers in a row
};

// Failed steps in a row that end a polling run; a lone failure is skipped.
inline constexpr uint16_t kMonitorFailuresToStop = 2;

// Decides whether polling goes on after one ReadStatusCounters outcome.
// `errorCount` carries the consecutive failures from step to step.
MonitorVerdict JudgeMonitorAnswer(CommandResult result, uint16_t& errorCount);

struct MonitorStepOutcome {
    MonitorVerdict verdict = MonitorVerdict::Stop;
    bool polled = false;                // false: the port was closed, nothing was sent
    PollStatus status = PollStatus::Ok; // how the poll ended, when there was one
    StatusCounters counters;            // set with MonitorVerdict::Counters
};

// One polling step on the port: ask, judge, decode. A closed port stops
// polling without touching the line.
MonitorStepOutcome RunMonitorStep(CSerialPort& port, uint16_t& errorCount);
