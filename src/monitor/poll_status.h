#pragma once
#include <cstdint>

#include "link/protocol.h"

// How one status poll ended, as the counter log and orvalenctl name it.
enum class PollStatus { Ok, NoAnswer, BadAnswer, ForeignAnswer, PortLost };
inline constexpr int kPollStatusCount = 5;

// "ok", "no-answer", "bad-answer", "foreign-answer", "port-lost".
const char* PollStatusName(PollStatus status);

// The status of a status-read result; a short answer is a bad answer.
PollStatus PollStatusOf(CommandResult result);
