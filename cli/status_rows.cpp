/*
 * Turns each poll of the counters into one row of CSV, JSON or table text. PrintAnswer and
 * PrintGap stamp a CounterRow with the time, feed the history if there is one, and hand the row to
 * PrintRow, which picks the format. The history exists when trend columns are wanted, so its
 * presence is the switch for trend work. For CSV, PrintHeader has to come before the first row.
 */
#include "cli/status_rows.h"

#include <chrono>
#include <iomanip>
#include <ostream>
#include <string>

#include "cli/status_output.h"
#include "monitor/iso_timestamp.h"

namespace orvalenctl {

namespace {

std::string RateCell(const std::optional<double>& perSecond)
{
    // A missing rate shows as "-" and not as 0, which would read as a measured standstill.
    return perSecond ? FormatRate(*perSecond) : "-";
}

// counter, then per channel its value, what it counted since the watch began
// and its rate per second.
void PrintTrendTable(std::ostream& out, const StatusCounters& counters, const CounterTrend& trend)
{
    out << std::left << std::setw(16) << "counter" << std::right;
    for (const char* channel : {"CAN0", "CAN1"})
        out << std::setw(12) << channel << std::setw(12) << "delta" << std::setw(12) << "per s";
    out << '\n';
    for (int k = 0; k < kCountersPerChannel; ++k) {
        out << std::left << std::setw(16) << kCounterNames[k] << std::right;
        // The trend uses one flat index with CAN0's counters first: if a channel had 5 counters, k
        // = 2 would visit 2 and then 7.
        for (int index : {k, kCountersPerChannel + k}) {
            out << std::setw(12) << CounterAt(counters, index) << std::setw(12) << trend.delta[index] << std::setw(12)
                << RateCell(trend.perSecond[index]);
        }
        out << '\n';
    }
}

} // namespace

StatusRows::StatusRows(std::ostream& out, const StatusRowOptions& options) : out_(out), options_(options)
{
    if (options_.columns.trend)
        history_.emplace();
}

void StatusRows::PrintHeader()
{
    if (options_.format == StatusFormat::Csv)
        out_ << CounterCsvHeader(options_.columns) << '\n';
}

void StatusRows::PrintAnswer(const StatusCounters& counters)
{
    CounterRow row;
    row.at = std::chrono::system_clock::now();
    row.counters = counters;
    if (history_) {
        // Added before TrendOf runs, so the history it reads already holds this answer.
        history_->AddAnswer(CounterHistory::Clock::now(), counters);
        row.trend = TrendOf(*history_);
    }
    PrintRow(row);
}

void StatusRows::PrintGap(PollStatus status)
{
    CounterRow row;
    row.at = std::chrono::system_clock::now();
    row.status = status;
    if (history_)
        history_->AddFailure(CounterHistory::Clock::now(), status);
    PrintRow(row);
}

void StatusRows::StartAnew()
{
    // emplace destroys the old history and starts a new one; without trend columns there is still
    // none.
    if (history_)
        history_.emplace();
}

void StatusRows::PrintRow(const CounterRow& row)
{
    switch (options_.format) {
    case StatusFormat::Csv:
        out_ << CounterCsvRow(row, options_.columns) << '\n';
        break;
    case StatusFormat::Json:
        // A single reading keeps its plain two-channel object.
        if (options_.watch)
            out_ << CounterJsonRow(row, options_.columns) << '\n';
        else
            PrintStatusJson(out_, *row.counters);
        break;
    case StatusFormat::Table:
        PrintTable(row);
        break;
    }
    // Lets a reader of a pipe or log see the row now, not when a buffer fills some polls later.
    out_.flush();
}

void StatusRows::PrintTable(const CounterRow& row)
{
    if (options_.watch)
        out_ << IsoTimestamp(row.at) << '\n';
    if (!row.counters)
        out_ << "status: " << PollStatusName(row.status) << '\n';
    else if (row.trend)
        PrintTrendTable(out_, *row.counters, *row.trend);
    else
        PrintStatusTable(out_, *row.counters);
}

} // namespace orvalenctl
