#pragma once
#include <chrono>
#include <string>

// ISO-8601 in UTC with milliseconds, e.g. 2024-05-01T12:34:56.789Z.
std::string IsoTimestamp(std::chrono::system_clock::time_point at);
