#pragma once
#include <optional>
#include <ostream>
#include <string>

// Answers --help and --version before the window system is touched, so both
// work on a terminal without a display (help2man reads them at build time).
// Gives the exit code when one of them was asked for; every other argument
// is left to Qt.
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out);

// The language asked for with `--lang CODE` or `--lang=CODE` ("en" or "ko"),
// none when the option is absent. An unknown or missing code is bad usage:
// the message goes to `err` and the exit code is 2.
struct LanguageOption {
    std::optional<std::string> code;
    std::optional<int> exitCode;
};
LanguageOption ReadLanguageOption(int argc, const char* const* argv, std::ostream& err);
