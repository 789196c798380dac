/*
 * Turns a finished port's record into one line of text and appends it to the report file.
 * RecordJson alone fixes the fields and their order; the CSV header, the CSV line and the JSON
 * line are derived from it, so a field added there shows up in each of them. ProvisionReport::Open
 * has to come before the first Append, as it picks the format and keeps the inputs that Append
 * reads without the lock. From then on the mutex guards the file, the first error and the list of
 * ports left out.
 */
#include "cli/provision/report.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "cli/json_text.h"
#include "files/utf8_file.h"
#include "monitor/iso_timestamp.h"

namespace orvalenctl {

namespace {

bool EndsWithJsonl(const std::string& path)
{
    constexpr std::string_view kSuffix = ".jsonl";
    if (path.size() < kSuffix.size())
        return false;
    const std::string tail = path.substr(path.size() - kSuffix.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        // Upper case counts too: "RUN.JSONL" has the tail ".JSONL", which matches once lowered.
        // The cast keeps bytes above 127 from reaching tolower as negative values, which would be
        // undefined.
        if (std::tolower(static_cast<unsigned char>(tail[i])) != kSuffix[i])
            return false;
    }
    return true;
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // A field with a comma, quote or line break is wrapped in quotes and its own quotes are
    // doubled: a"b,c becomes "a""b,c".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string FieldText(const nlohmann::ordered_json& value)
{
    // dump() would wrap a string in JSON quotes and escapes, so strings are taken raw and only the
    // other values, here numbers, go through it.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

nlohmann::ordered_json RecordJson(const PortRecord& record, const RunInputs& inputs)
{
    // Tenths of a second are plenty for a record and keep the numbers short.
    const double seconds = std::round(record.elapsed.count() * 10.0) / 10.0;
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
    const nlohmann::ordered_json fields = RecordJson(PortRecord{}, RunInputs{});
    for (const auto& item : fields.items()) {
        if (!header.empty())
            header += ',';
        header += item.key();
    }
    return header;
}

std::string RecordCsvLine(const PortRecord& record, const RunInputs& inputs)
{
    std::string line;
    // A flag rather than line.empty(): an empty first field would leave the line empty and lose
    // the comma after it.
    bool first = true;
    const nlohmann::ordered_json fields = RecordJson(record, inputs);
    // Appended piece by piece: GCC 12 sees a false overlap in "," + text
    // (-Wrestrict) once this is inlined.
    for (const auto& item : fields.items()) {
        if (!first)
            line += ',';
        line += CsvField(FieldText(item.value()));
        first = false;
    }
    return line;
}

std::string ProvisionReport::Open(const std::string& path, const RunInputs& inputs)
{
    path_ = path;
    inputs_ = inputs;
    jsonLines_ = EndsWithJsonl(path);
    if (!file_.Open(path, LogFileMode::Append))
        return "Cannot append to the report file " + path + ": " + file_.LastError() + ".";
    // The log file opened this very name, so it converts.
    std::filesystem::path native;
    utf8file::FileSystemPath(path, native);
    std::error_code ec;
    // A size that cannot be read counts as not empty, so no header lands among existing records.
    const bool empty = std::filesystem::file_size(native, ec) == 0 && !ec;
    if (!jsonLines_ && empty && !file_.Append(RecordCsvHeader()))
        return "Cannot write to the report file " + path + ": " + file_.LastError() + ".";
    return {};
}

void ProvisionReport::Append(const PortRecord& record)
{
    // Built before the lock is taken, so threads wait for each other only while a line is written.
    const std::string line = jsonLines_ ? JsonLine(RecordJson(record, inputs_)) : RecordCsvLine(record, inputs_);
    std::lock_guard lock(mutex_);
    // The first failure sticks: if ports A, B and C finish in that order and B's line fails, C's
    // is not tried, and notWritten_ holds B and C.
    if (firstError_.empty() && !file_.Append(line))
        firstError_ = file_.LastError();
    if (!firstError_.empty())
        notWritten_.push_back(record.port);
}

std::string ProvisionReport::Problem() const
{
    std::lock_guard lock(mutex_);
    return firstError_.empty() ? std::string() : "Cannot write to the report file " + path_ + ": " + firstError_;
}

std::vector<std::string> ProvisionReport::NotWritten() const
{
    std::lock_guard lock(mutex_);
    return notWritten_;
}

} // namespace orvalenctl
