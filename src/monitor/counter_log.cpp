#include "monitor/counter_log.h"

bool CounterLog::Start(const std::string& path)
{
    rows_ = 0;
    return file_.Open(path) && Append(CounterCsvHeader(kColumns));
}

bool CounterLog::Write(const CounterRow& row)
{
    if (!Append(CounterCsvRow(row, kColumns)))
        return false;
    ++rows_;
    return true;
}

bool CounterLog::Append(const std::string& line)
{
    if (file_.Append(line))
        return true;
    file_.Close();
    return false;
}
