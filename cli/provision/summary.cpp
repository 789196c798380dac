/*
 * Prints the closing table of a run and works out its overall exit status. Each record becomes a
 * row of eight texts; the column widths are measured over the header and all rows before the first
 * line is printed. Below the table, success or failure is judged by the record's exit code alone,
 * not by the result text shown in its row.
 */
#include "cli/provision/summary.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ostream>
#include <string>

#include "cli/elapsed_text.h"

namespace orvalenctl {

namespace {

// Has to match both RowOf and the header in PrintSummary, which list their cells in the same
// order.
constexpr size_t kColumns = 8;
using Row = std::array<std::string, kColumns>;

Row RowOf(const PortRecord& record)
{
    return {record.port,
            record.adapter.description,
            record.adapter.serialNumber,
            record.versionBefore.empty() ? "-" : record.versionBefore,
            record.versionAfter.empty() ? "-" : record.versionAfter,
            SettingsCheckName(record.settings),
            ResultName(record),
            ElapsedText(record.elapsed)};
}

void PrintRow(std::ostream& out, const Row& row, const std::array<size_t, kColumns>& widths)
{
    std::string line;
    for (size_t column = 0; column < kColumns; ++column) {
        line += row[column];
        // Pads to the column's width plus a gap of two: in a column 12 wide, "Port" is followed by
        // 12 - 4 + 2 = 10 spaces. The widths must cover this row, or the unsigned subtraction
        // would wrap around.
        if (column + 1 < kColumns)
            line += std::string(widths[column] - row[column].size() + 2, ' ');
    }
    // The last cell is not padded, but if it is empty the gap before it would be left at the end
    // of the line.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    out << line << '\n';
}

} // namespace

void PrintSummary(std::ostream& out, const std::vector<PortRecord>& records)
{
    const Row header{"Port", "Adapter", "Serial", "Before", "After", "Settings", "Result", "Time"};
    std::vector<Row> rows{header};
    for (const PortRecord& record : records)
        rows.push_back(RowOf(record));
    std::array<size_t, kColumns> widths{};
    for (const Row& row : rows) {
        for (size_t column = 0; column < kColumns; ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    for (const Row& row : rows)
        PrintRow(out, row, widths);

    const auto failed = std::count_if(records.begin(), records.end(),
                                      [](const PortRecord& record) { return record.exitCode != kExitOk; });
    if (failed == 0) {
        if (records.size() == 1)
            out << "The port succeeded.\n";
        else
            out << "All " << records.size() << " ports succeeded.\n";
        return;
    }
    out << failed << " of " << records.size() << " ports did not succeed:\n";
    for (const PortRecord& record : records) {
        if (record.exitCode != kExitOk)
            out << "  " << record.port << ": " << record.reason << " (exit " << record.exitCode << ")\n";
    }
}

int WorstExitStatus(const std::vector<PortRecord>& records)
{
    // An empty list yields kExitOk; statuses 0, 3 and 2 yield 3.
    int worst = kExitOk;
    for (const PortRecord& record : records)
        worst = std::max(worst, record.exitCode);
    return worst;
}

} // namespace orvalenctl
