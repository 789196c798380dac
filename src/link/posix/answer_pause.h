#pragma once
#include <chrono>
#include <cstdint>

// A sleep ends late by the timer's slack and by the wait for a processor,
// which on a busy machine is whole milliseconds; a byte's arrival wakes the
// poll far sooner. This much of an answer's line time is left to the poll.
inline constexpr std::chrono::microseconds kSleepLateness{2000};

// How long to sleep once an answer has begun and `bytesDue` more are on
// their way at `bitRate` (8N1): their line time less the last byte's and
// the sleep's lateness, so the poll, not the timer, sees the answer end.
// At most `msLeft`; zero when there is too little to sleep through.
std::chrono::microseconds RestOfAnswerPause(uint32_t bitRate, uint32_t bytesDue, uint32_t msLeft);

// The time `bytes` take on the line at `bitRate` (8N1).
std::chrono::microseconds LineTime(uint32_t bitRate, uint32_t bytes);
