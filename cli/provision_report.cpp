/*
 * Formats port records as CSV or JSON lines and appends them to a file stream. Both formats come
 * from the object RecordJson builds, so header, columns and JSON names stay in step. Open decides
 * the format once and stores the run's inputs, so it has to precede every Append; Append then
 * formats, writes and flushes one line under the mutex, which keeps lines from different threads
 * whole.
 */
#include "cli/provision_report.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "monitor/iso_timestamp.h"

namespace orvalenctl {

namespace {

bool EndsWithJsonl(const std::string& path)
{
    constexpr std::string_view kSuffix = ".jsonl";
    if (path.size() < kSuffix.size())
        return false;
    // Just the last six characters are compared, so "line.jsonl.csv" is written as CSV.
    const std::string tail = path.substr(path.size() - kSuffix.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != kSuffix[i])
            return false;
    }
    return true;
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        // A quote reaches this line after one was already added, so it ends up doubled; other
        // characters are copied once.
        quoted += c;
    }
    return quoted + '"';
}

std::string FieldText(const nlohmann::ordered_json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

nlohmann::ordered_json RecordJson(const PortRecord& record, const RunInputs& inputs)
{
    // Tenths of a second are plenty for a record and keep the numbers short.
    const double seconds = std::round(record.elapsed.count() * 10.0) / 10.0;
    // ordered_json keeps the keys in the order written here, where plain json would sort them by
    // name; the CSV columns depend on that. Seconds are already rounded: 12.34 becomes 123.4, then
    // 123, then 12.3.
    return {
        {"finished", IsoTimestamp(record.finished)},
        {"port", record.port},
        {"description", record.adapter.description},
        {"serial", record.adapter.serialNumber},
        {"image", inputs.imagePath},
        {"settingsFile", inputs.settingsPath},
        {"versionBefore", record.versionBefore},
        {"versionAfter", record.versionAfter},
        {"settings", SettingsCheckName(record.settings)},
        {"result", ResultName(record)},
        {"exit", record.exitCode},
        {"reason", record.reason},
        {"seconds", seconds},
    };
}

std::string RecordCsvHeader()
{
    std::string header;
    // A blank record is enough, as only the keys are used.
    const nlohmann::ordered_json fields = RecordJson(PortRecord{}, RunInputs{});
    for (const auto& item : fields.items())
        header += (header.empty() ? "" : ",") + item.key();
    return header;
}

std::string RecordCsvLine(const PortRecord& record, const RunInputs& inputs)
{
    std::string line;
    bool first = true;
    const nlohmann::ordered_json fields = RecordJson(record, inputs);
    for (const auto& item : fields.items()) {
        // The comma goes in front of each field but the first, so the line has no trailing one.
        line += (first ? "" : ",") + CsvField(FieldText(item.value()));
        first = false;
    }
    return line;
}

std::string ProvisionReport::Open(const std::string& path, const RunInputs& inputs)
{
    inputs_ = inputs;
    jsonLines_ = EndsWithJsonl(path);
    // Binary mode keeps '\n' as a single byte on every platform. Opening for append also creates a
    // missing file, so the size asked for below is 0 for a new one.
    file_.open(path, std::ios::app | std::ios::binary);
    if (!file_)
        return "Cannot append to the report file " + path + ": " + std::strerror(errno) + ".";
    std::error_code ec;
    // Appending to a file that has content adds no second header.
    if (!jsonLines_ && std::filesystem::file_size(path, ec) == 0 && !ec)
        file_ << RecordCsvHeader() << '\n' << std::flush;
    return {};
}

void ProvisionReport::Append(const PortRecord& record)
{
    std::lock_guard lock(mutex_);
    if (jsonLines_)
        file_ << RecordJson(record, inputs_).dump() << '\n';
    else
        file_ << RecordCsvLine(record, inputs_) << '\n';
    // Flushed while still locked, so the line has left the stream's buffer before the next thread
    // writes.
    file_.flush();
}

} // namespace orvalenctl
