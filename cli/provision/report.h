#pragma once
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/provision/port_record.h"
#include "monitor/log_file.h"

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
// each line on the disk before the port's job ends, so the lines of finished
// ports survive a crash of the run or a power loss. JSON lines when the name
// ends in ".jsonl", CSV otherwise (the header only into an empty file). Safe
// to append from several threads. Once a line could not be written no more
// are tried: the ports go on, and the run tells which records are missing.
class ProvisionReport {
public:
    // Empty text, or why the file cannot be appended to.
    std::string Open(const std::string& path, const RunInputs& inputs);
    void Append(const PortRecord& record);

    // Empty text when every record reached the file, else why not and the
    // ports whose records are missing from it.
    std::string Problem() const;
    std::vector<std::string> NotWritten() const;

private:
    mutable std::mutex mutex_;
    LogFile file_;
    std::string path_;
    bool jsonLines_ = false;
    RunInputs inputs_;
    std::string firstError_;
    std::vector<std::string> notWritten_;
};

} // namespace orvalenctl
