#include "status_output.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iomanip>
#include <ostream>

namespace orvalenctl {

namespace {

using Channel = std::array<uint32_t, kCountersPerChannel>;

nlohmann::ordered_json ChannelJson(const Channel& channel)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (int k = 0; k < kCountersPerChannel; ++k)
        object[kCounterNames[k]] = channel[k];
    return object;
}

} // namespace

void PrintStatusJson(std::ostream& out, const StatusCounters& counters)
{
    const nlohmann::ordered_json object{{"can0", ChannelJson(counters.can0)}, {"can1", ChannelJson(counters.can1)}};
    out << object.dump() << '\n';
}

void PrintStatusCsvHeader(std::ostream& out)
{
    out << "time";
    for (const char* channel : {"can0", "can1"}) {
        for (const char* name : kCounterNames)
            out << ',' << channel << '.' << name;
    }
    out << '\n';
}

void PrintStatusCsvLine(std::ostream& out, std::chrono::system_clock::time_point at, const StatusCounters& counters)
{
    out << IsoTimestamp(at);
    for (const Channel* channel : {&counters.can0, &counters.can1}) {
        for (uint32_t value : *channel)
            out << ',' << value;
    }
    out << '\n';
}

void PrintStatusTable(std::ostream& out, const StatusCounters& counters)
{
    out << std::left << std::setw(16) << "counter" << std::right << std::setw(12) << "CAN0" << std::setw(12) << "CAN1"
        << '\n';
    for (int k = 0; k < kCountersPerChannel; ++k) {
        out << std::left << std::setw(16) << kCounterNames[k] << std::right << std::setw(12) << counters.can0[k]
            << std::setw(12) << counters.can1[k] << '\n';
    }
}

std::string IsoTimestamp(std::chrono::system_clock::time_point at)
{
    // Calendar arithmetic instead of gmtime_r, which Windows does not have.
    using namespace std::chrono;
    const auto sinceEpoch = floor<milliseconds>(at);
    const auto day = floor<days>(sinceEpoch);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> time{sinceEpoch - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

} // namespace orvalenctl
