/*
 * Scans the command line for the options the program handles itself and reports the outcome to the
 * caller without exiting. AnswerInfoOption gives an exit status once it has printed something and
 * nullopt otherwise; ReadLanguageOption gives the chosen code, or status 2 after an error text.
 */
#include "app/info_options.h"

#include <string_view>

#include "version/version_text.h"

namespace {

constexpr const char* kHelpText =
    "Usage: orvalen [OPTION]...\n"
    "Configure, monitor and update the Orvalen two-channel CAN repeater over its RS232 line.\n"
    "\n"
    "Options:\n"
    "  -h, --help       print this help and exit\n"
    "      --version    print the version and exit\n"
    "      --lang=LANG  show the window in LANG, en (English) or ko (Korean, the\n"
    "                   default), and keep that choice for the next starts\n"
    "\n"
    "Qt's own options are accepted as well, e.g. -platform offscreen or -style Fusion.\n";

constexpr std::string_view kLanguageOption = "--lang";
constexpr std::string_view kLanguageCodes[] = {"en", "ko"};

bool IsLanguageCode(std::string_view code)
{
    for (std::string_view known : kLanguageCodes) {
        if (code == known)
            return true;
    }
    return false;
}

} // namespace

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The first match wins: "--version --help" prints only the version. Other arguments are
        // passed over, since Qt has options of its own.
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

LanguageOption ReadLanguageOption(int argc, const char* const* argv, std::ostream& err)
{
    LanguageOption option;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::optional<std::string_view> code;
        // The separate form also consumes the next argument. As the last argument it yields an
        // empty code, which is refused below, while no code at all means another option. For
        // "--lang=ko" the first seven characters match and "ko" remains.
        if (argument == kLanguageOption)
            code = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
        else if (argument.substr(0, kLanguageOption.size() + 1) == "--lang=")
            code = argument.substr(kLanguageOption.size() + 1);
        if (!code)
            continue;
        if (!IsLanguageCode(*code)) {
            err << "orvalen: --lang takes en or ko, not '" << *code << "'\n";
            return {std::nullopt, 2};
        }
        // A later valid choice replaces an earlier one, but one bad code ends the scan with an
        // error.
        option.code = std::string(*code);
    }
    return option;
}
