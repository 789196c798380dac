#pragma once
#include <iosfwd>
#include <optional>

#include "link/status_commands.h"
#include "monitor/counter_history.h"
#include "monitor/counter_row.h"
#include "monitor/poll_status.h"

namespace orvalenctl {

enum class StatusFormat { Table, Csv, Json };

struct StatusRowOptions {
    StatusFormat format = StatusFormat::Table;
    bool watch = false;     // a time on every reading
    CounterColumns columns; // status with --keep-going, delta and rate with --delta
};

// What `status` prints: the one reading, or in a watch one line (or table)
// per poll. Keeps the counter history the delta and rate columns come from.
class StatusRows {
public:
    StatusRows(std::ostream& out, const StatusRowOptions& options);

    void PrintHeader(); // the CSV header; nothing in the other formats
    // A good answer, received just now.
    void PrintAnswer(const StatusCounters& counters);
    // A failed poll, just now: the gap row that keeps a log's holes visible.
    void PrintGap(PollStatus status);
    // The port came back after it was lost: what it counts from now on is
    // not set against what it counted before the gap.
    void StartAnew();

private:
    void PrintRow(const CounterRow& row);
    void PrintTable(const CounterRow& row);

    std::ostream& out_;
    StatusRowOptions options_;
    std::optional<CounterHistory> history_;
};

} // namespace orvalenctl
