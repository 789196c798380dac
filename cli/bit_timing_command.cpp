/*
 * Turns a wanted CAN bit rate and sampling point into a ranked list of User BPS words, printed as
 * a table or as JSON. Registration only binds the options and stores a deferred run in the
 * caller's VerbRun. When that run is called, it parses the option texts into a target counted in
 * thousandths, has the candidates ranked, cuts the list unless all were asked for, and prints it.
 * Both output forms take the settings word from the same helper, so they agree on it.
 */
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/json_outcome.h"
#include "cli/verb_help.h"
#include "cli/verbs.h"
#include "config/bit_timing_input.h"
#include "config/bit_timing_search.h"

namespace orvalenctl {

namespace {

// The help text of --all says "best five" in words, so it has to change together with this number.
constexpr size_t kDefaultShown = 5;

// Numbers stay as typed, so that an error can quote them. An empty samplingPoint means the option
// was not given.
struct BitTimingOptions {
    std::string rate;
    std::string samplingPoint;
    bool all = false;
};

// Each phrase continues a sentence that starts with the quoted input. The return after the switch
// covers a value outside the enumerators.
const char* InputProblem(NumberInput outcome)
{
    switch (outcome) {
    case NumberInput::Ok:
        return "";
    case NumberInput::NotANumber:
        return "is not a number";
    case NumberInput::TooFine:
        return "has more decimals than a thousandth";
    case NumberInput::OutOfRange:
        return "is out of range";
    }
    return "";
}

// Builds a message such as "RATE 'abc' is not a number: give 10000 to 1000000 bit/s ..." and
// passes on the code ReportFailure returns.
int UsageError(CliContext& context, const std::string& what, const std::string& text, NumberInput outcome,
               const char* expected)
{
    return ReportFailure(context, ErrorKind::Usage,
                         what + " '" + text + "' " + InputProblem(outcome) + ": " + expected);
}

// Pads to eight digits, so 26 becomes 0x0000001A: ten characters, the width of the table's hex
// column.
std::string HexWord(uint32_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(word));
    return text;
}

// What a settings file's "userBps" array takes: the word with its set flag.
uint32_t SettingsWord(const BitTimingCandidate& candidate)
{
    return candidate.word | kBpsSetFlag;
}

// The heading and row formats must keep equal column widths. The sampling column is 9 wide in the
// heading, and 7 plus a space and the per cent sign in the rows. A line at these widths takes 83
// characters with its newline; snprintf would cut one that outgrew the buffer.
void PrintTable(CliContext& context, const BitTimingTarget& target, const std::vector<BitTimingCandidate>& shown)
{
    context.out << "Bit timings for " << FormatMilli(target.bitRateMilli) << " bit/s, sampling point near "
                << FormatMilli(target.samplingPointMilli) << " % (" << kCanClockHz / 1000000
                << " MHz CAN clock), best first:\n";
    char line[160];
    std::snprintf(line, sizeof line, "%4s %4s %4s %4s %4s %14s %9s %9s %11s %10s\n", "BRP", "TS1", "TS2", "SJW", "tq",
                  "bit/s", "error %", "sampling", "userBps", "hex");
    context.out << line;
    for (const BitTimingCandidate& candidate : shown) {
        const UserBpsSetup word = candidate.word;
        std::snprintf(line, sizeof line, "%4u %4u %4u %4u %4u %14s %9s %7s %% %11u %10s\n", BpsBrp(word), BpsTs1(word),
                      BpsTs2(word), BpsSjw(word), BpsQuantaPerBit(word), FormatCandidateBitRate(candidate).c_str(),
                      FormatCandidateRateError(candidate, target).c_str(),
                      FormatCandidateSamplingPoint(candidate).c_str(), static_cast<unsigned>(SettingsWord(candidate)),
                      HexWord(SettingsWord(candidate)).c_str());
        context.out << line;
    }
}

// ordered_json keeps the keys in the order written here. An exact rate match is given as a plain
// 0.0 without calling the percentage calculation.
nlohmann::ordered_json CandidateJson(size_t rank, const BitTimingCandidate& candidate, const BitTimingTarget& target)
{
    const UserBpsSetup word = candidate.word;
    return {
        {"rank", rank},
        {"brp", BpsBrp(word)},
        {"ts1", BpsTs1(word)},
        {"ts2", BpsTs2(word)},
        {"sjw", BpsSjw(word)},
        {"quantaPerBit", BpsQuantaPerBit(word)},
        {"clocksPerBit", candidate.clocksPerBit},
        {"bitRate", CandidateBitRate(candidate)},
        {"rateErrorPercent", candidate.rateError.numerator == 0 ? 0.0 : CandidateRateErrorPercent(candidate, target)},
        {"samplingPoint", CandidateSamplingPoint(candidate)},
        {"userBpsWord", SettingsWord(candidate)},
        {"userBpsWordHex", HexWord(SettingsWord(candidate))},
    };
}

void PrintJson(CliContext& context, const BitTimingTarget& target, const std::vector<BitTimingCandidate>& shown,
               size_t total)
{
    // Made an array explicitly, because a default-constructed value is null and would print as
    // null, not [], when there are no candidates.
    nlohmann::ordered_json timings = nlohmann::ordered_json::array();
    for (size_t i = 0; i < shown.size(); ++i)
        timings.push_back(CandidateJson(i + 1, shown[i], target));
    // Dividing by 1000.0 keeps the thousandths: 87500 becomes 87.5. validCombinations counts the
    // list before it was cut, so a reader can tell that timings is shortened.
    const nlohmann::ordered_json result{
        {"clockHz", kCanClockHz},
        {"targetBitRate", target.bitRateMilli / 1000.0},
        {"targetSamplingPoint", target.samplingPointMilli / 1000.0},
        {"validCombinations", total},
        {"timings", timings},
    };
    PrintSuccess(context, result);
}

int RunBitTiming(CliContext& context, const BitTimingOptions& options)
{
    BitTimingTarget target;
    if (const NumberInput parsed = ParseBitRate(options.rate, target.bitRateMilli); parsed != NumberInput::Ok)
        return UsageError(context, "RATE", options.rate, parsed,
                          "give 10000 to 1000000 bit/s, e.g. 83.333k, 500000 or 1M (at most 0.001 bit/s finer)");
    // Without the option, the target keeps the sampling point it was constructed with.
    if (!options.samplingPoint.empty()) {
        const NumberInput parsed = ParseSamplingPoint(options.samplingPoint, target.samplingPointMilli);
        if (parsed != NumberInput::Ok)
            return UsageError(context, "--sample-point", options.samplingPoint, parsed,
                              "give 50 to 100 per cent, e.g. 75 or 87.5");
    }

    std::vector<BitTimingCandidate> ranked = RankBitTimings(target);
    // Taken before the cut, since both output forms report the full count.
    const size_t total = ranked.size();
    // The size check matters because resize also grows: three candidates would otherwise be filled
    // up to five with empty ones.
    if (!options.all && ranked.size() > kDefaultShown)
        ranked.resize(kDefaultShown);
    if (context.json) {
        PrintJson(context, target, ranked, total);
        return kExitOk;
    }
    PrintTable(context, target, ranked);
    // This note goes to err, so out carries nothing but the table.
    context.err << "Showing " << ranked.size() << " of " << total
                << " valid combinations. A userBps word (set flag included) goes into the \"userBps\" array of a "
                   "settings file for 'orvalenctl settings write'.\n";
    return kExitOk;
}

} // namespace

void RegisterBitTimingCommand(CLI::App& app, VerbRun& chosen)
{
    // The parser writes into these fields after this function has returned, so the options are
    // shared: the callback and the stored run each hold a reference to them.
    auto options = std::make_shared<BitTimingOptions>();
    CLI::App* verb = app.add_subcommand(
        "bit-timing", "find the User BPS words (BRP, TS1, TS2) closest to a CAN bit rate; needs no port");
    verb->add_option("RATE", options->rate, "wanted bit rate: 83.333k, 500000, 1M")->required();
    verb->add_option("--sample-point", options->samplingPoint,
                     "wanted sampling point in per cent (default 75, the middle of the advised 70-80 %)");
    verb->add_flag("--all", options->all, "list every valid combination, not only the best five");
    DescribeVerb(*verb, {"orvalenctl bit-timing 83.333k", "orvalenctl bit-timing 500k --sample-point 87.5",
                         "orvalenctl --json bit-timing 1M --all"});
    // The callback only records what to run, as the context is not at hand during parsing. chosen
    // is captured by reference and must outlive the parse.
    verb->callback([&chosen, options] {
        chosen = [options](CliContext& context) { return RunBitTiming(context, *options); };
    });
}

} // namespace orvalenctl
