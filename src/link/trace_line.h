#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/protocol.h"

// The frame trace a support engineer reads: orvalenctl's --trace file and the
// window's "Save as trace…" write it line by line through these, so one
// reader reads both. A heading, then per frame: the milliseconds since the
// trace began, the port, "->" sent or "<-" received, the bytes in hex and,
// for an answer, how it was judged.
namespace frametrace {

inline constexpr const char* kSent = "->";
inline constexpr const char* kReceived = "<-";

// The first line of every trace, its line end included.
const char* Heading();

// "ok", "no-answer", "bad-answer", "foreign-answer": how an answer was judged.
const char* JudgedWord(CommandResult result);

// "01 2B 40 3F", or "(nothing)" for an answer that never came.
std::string HexBytes(std::span<const uint8_t> bytes);

// One frame's line, its line end included; `judged` is empty for a request.
std::string Line(double ms, std::string_view port, const char* direction, std::span<const uint8_t> bytes,
                 std::string_view judged);

// A comment line, "# " and `text`, its line end included: a note for the
// reader between the frames.
std::string Comment(std::string_view text);

// Creates or empties `path` and writes the heading and `lines` (each with its
// line end); false, with the system's reason in `why`, when it cannot.
bool WriteTrace(const std::string& path, std::span<const std::string> lines, std::string& why);

} // namespace frametrace
