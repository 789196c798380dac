/*
 * Writes one snapshot of the two CAN channels' counters, as a JSON line or as an aligned table.
 * Both forms walk kCounterNames by index, so name k must belong to value k of a channel. Neither
 * keeps state between calls.
 */
#include "cli/status_output.h"

#include <nlohmann/json.hpp>

#include <iomanip>
#include <ostream>

#include "cli/json_outcome.h"
#include "cli/json_text.h"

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
    // Each inner pair starts with a string, which makes the JSON library build an object here and
    // not an array of arrays.
    const nlohmann::ordered_json object{{"can0", ChannelJson(counters.can0)}, {"can1", ChannelJson(counters.can1)}};
    out << JsonLine(SuccessObject(object)) << '\n';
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

} // namespace orvalenctl
