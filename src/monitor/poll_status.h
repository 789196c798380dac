#pragma once
#include <cstdint>

// How one status poll ended, as the counter log and orvalenctl name it.
enum class PollStatus { Ok, NoAnswer, BadAnswer, ForeignAnswer };
inline constexpr int kPollStatusCount = 4;

// "ok", "no-answer", "bad-answer", "foreign-answer".
const char* PollStatusName(PollStatus status);

// The status of a status-read result code. A short answer arrives here as a
// bad answer: the caller folds a wrong data length into that result.
PollStatus PollStatusOf(uint16_t result);
