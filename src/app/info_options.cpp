#include "info_options.h"

#include <string_view>

#include "version_text.h"

namespace {

constexpr const char* kHelpText =
    "Usage: orvalen [OPTION]...\n"
    "Configure, monitor and update the Orvalen two-channel CAN repeater over its RS232 line.\n"
    "\n"
    "Options:\n"
    "  -h, --help       print this help and exit\n"
    "      --version    print the version and exit\n"
    "\n"
    "Qt's own options are accepted as well, e.g. -platform offscreen or -style Fusion.\n";

} // namespace

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            out << kHelpText;
            return 0;
        }
        if (argument == "--version") {
            out << orvalen::VersionText("orvalen") << "\n";
            return 0;
        }
    }
    return std::nullopt;
}
