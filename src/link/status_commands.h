#pragma once
#include <array>
#include <cstdint>

#include "link/protocol.h"

class CSerialPort;

inline constexpr uint16_t kStatusDataSize = 96;
inline constexpr int kCountersPerChannel = 12;

// Field names in answer order; also the keys orvalenctl prints.
inline constexpr const char* kCounterNames[kCountersPerChannel] = {
    "txComplete", "rxComplete",     "busOff",     "txWarning", "rxWarning", "rxOverwrite",
    "errorInterrupt", "stuffError", "formError", "ackError",  "bitError",  "crcError",
};

struct StatusCounters {
    std::array<uint32_t, kCountersPerChannel> can0{};
    std::array<uint32_t, kCountersPerChannel> can1{};
};

using StatusData = std::array<uint8_t, kStatusDataSize>;

// On Ok fills `data`; otherwise leaves it as it was.
CommandResult ReadStatusCounters(CSerialPort& port, StatusData& data);
StatusCounters DecodeStatusCounters(const StatusData& data);
// On Ok sets `status` (0 = done); otherwise leaves it as it was.
CommandResult ResetCan(CSerialPort& port, uint8_t& status);
