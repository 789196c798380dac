/*
 * Renders one poll as a CSV line or a JSON object, with the column groups the caller picks. The
 * header and the CSV row must append their groups in the same order, since only position ties a
 * value to its name. Both formats walk the counters by one flat index, which splits into channel
 * and counter by division. TrendOf takes deltas and rates from a history for the caller to put
 * into a row.
 */
#include "monitor/counter_row.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

#include "monitor/counter_history.h"
#include "monitor/iso_timestamp.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kChannelNames[] = {"can0", "can1"};

double RoundedRate(double perSecond)
{
    // Keeps the rate a JSON number: 23.33333 becomes 23333 thousandths, then 23.333.
    return std::round(perSecond * 1000.0) / 1000.0;
}

template <typename ValueOf>
void AppendFields(std::string& line, bool present, ValueOf valueOf)
{
    for (int index = 0; index < kCounterFieldCount; ++index) {
        line += ',';
        // The comma is written even without a value, so columns stay aligned. valueOf is not
        // called then, which matters because the callers' lambdas dereference optionals.
        if (present)
            line += valueOf(index);
    }
}

void AppendNames(std::string& line, const char* suffix)
{
    for (int index = 0; index < kCounterFieldCount; ++index)
        line += ',' + CounterColumnName(index) + suffix;
}

// {"can0":{"txComplete":...,...},"can1":{...}} of `valueOf(index)`.
template <typename ValueOf>
Json ChannelsJson(ValueOf valueOf)
{
    Json channels = Json::object();
    for (int channel = 0; channel < 2; ++channel) {
        Json object = Json::object();
        for (int k = 0; k < kCountersPerChannel; ++k)
            object[kCounterNames[k]] = valueOf(channel * kCountersPerChannel + k);
        channels[kChannelNames[channel]] = std::move(object);
    }
    return channels;
}

} // namespace

std::string FormatRate(double perSecond)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", perSecond);
    return text;
}

CounterTrend TrendOf(const CounterHistory& history)
{
    CounterTrend trend;
    for (int index = 0; index < kCounterFieldCount; ++index)
        trend.delta[index] = history.Delta(index);
    // Rates stay empty until the run has two answers, while the deltas are already filled.
    trend.perSecond = history.AllRates(std::chrono::seconds(1));
    return trend;
}

std::string CounterColumnName(int index)
{
    // Index 14 divides by 12 to 1, so can1, with remainder 2, its third counter.
    return std::string(kChannelNames[index / kCountersPerChannel]) + '.' + kCounterNames[index % kCountersPerChannel];
}

std::string CounterCsvHeader(CounterColumns columns)
{
    std::string line = "time";
    AppendNames(line, "");
    if (columns.status)
        line += ",status";
    if (columns.trend) {
        AppendNames(line, ".delta");
        AppendNames(line, ".rate");
    }
    return line;
}

std::string CounterCsvRow(const CounterRow& row, CounterColumns columns)
{
    std::string line = IsoTimestamp(row.at);
    AppendFields(line, row.counters.has_value(),
                 [&](int index) { return std::to_string(CounterAt(*row.counters, index)); });
    if (columns.status) {
        line += ',';
        line += PollStatusName(row.status);
    }
    if (columns.trend) {
        const CounterTrend* trend = row.trend ? &*row.trend : nullptr;
        AppendFields(line, trend != nullptr, [&](int index) { return std::to_string(trend->delta[index]); });
        AppendFields(line, trend != nullptr, [&](int index) {
            const std::optional<double>& rate = trend->perSecond[index];
            // A missing rate leaves its field empty instead of 0, which would read as a measured
            // standstill.
            return rate ? FormatRate(*rate) : std::string();
        });
    }
    return line;
}

std::string CounterJsonRow(const CounterRow& row, CounterColumns columns)
{
    Json object{{"time", IsoTimestamp(row.at)}};
    // A failed poll names its status even unasked, as its row has no counters to explain it.
    if (columns.status || row.status != PollStatus::Ok)
        object["status"] = PollStatusName(row.status);
    if (row.counters) {
        // Built as one object, then copied member by member so that can0 and can1 stand beside the
        // time, not nested.
        const Json channels = ChannelsJson([&](int index) { return CounterAt(*row.counters, index); });
        for (const char* channel : kChannelNames)
            object[channel] = channels.at(channel);
    }
    if (columns.trend && row.trend) {
        const CounterTrend& trend = *row.trend;
        object["delta"] = ChannelsJson([&](int index) { return trend.delta[index]; });
        object["rate"] = ChannelsJson([&](int index) {
            const std::optional<double>& rate = trend.perSecond[index];
            return rate ? Json(RoundedRate(*rate)) : Json(nullptr);
        });
    }
    return object.dump();
}
