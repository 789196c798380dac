#pragma once
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/port_record.h"

namespace orvalenctl {

// What the whole run was given, written beside every port's record.
struct RunInputs {
    std::string imagePath;
    std::string settingsPath;
};

// A port's record as named fields, in the order of the CSV columns:
// finished, port, description, serial, image, settingsFile, versionBefore,
// versionAfter, settings, result, exit, reason, seconds.
nlohmann::ordered_json RecordJson(const PortRecord& record, const RunInputs& inputs);

// The CSV header line and a record's CSV line (RFC 4180 quoting), without
// the line end.
std::string RecordCsvHeader();
std::string RecordCsvLine(const PortRecord& record, const RunInputs& inputs);

// The report file: appended to, one line per port as the port finishes,
// flushed at once so the lines of finished ports survive a crash of the run.
// JSON lines when the name ends in ".jsonl", CSV otherwise (the header only
// into an empty file). Safe to append from several threads.
class ProvisionReport {
public:
    // Empty text, or why the file cannot be appended to.
    std::string Open(const std::string& path, const RunInputs& inputs);
    void Append(const PortRecord& record);

private:
    std::mutex mutex_;
    std::ofstream file_;
    bool jsonLines_ = false;
    RunInputs inputs_;
};

} // namespace orvalenctl
