#pragma once
#include <cstdint>
#include <string>

#include "monitor/counter_row.h"
#include "monitor/log_file.h"

// The counter log of a polling window: the CSV header, then one row per poll,
// a failed poll as a gap row with its status, in the columns orvalenctl
// writes with `status --csv --keep-going`. A failed write ends the log; the
// polling that feeds it goes on.
class CounterLog {
public:
    static constexpr CounterColumns kColumns{.status = true, .trend = false};

    // Creates (or empties) the file and writes the header.
    bool Start(const std::string& path);
    bool Write(const CounterRow& row);
    void Stop() { file_.Close(); }

    bool Active() const { return file_.IsOpen(); }
    uint64_t RowsWritten() const { return rows_; }
    const std::string& LastError() const { return file_.LastError(); }

private:
    bool Append(const std::string& line);

    LogFile file_;
    uint64_t rows_ = 0;
};
