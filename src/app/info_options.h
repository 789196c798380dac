#pragma once
#include <optional>
#include <ostream>

// Answers --help and --version before the window system is touched, so both
// work on a terminal without a display (help2man reads them at build time).
// Gives the exit code when one of them was asked for; every other argument
// is left to Qt.
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out);
