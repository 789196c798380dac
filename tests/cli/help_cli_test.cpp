// The help of each command and the hint for a mistyped command or option.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cli/exit_codes.h"
#include "support/cli_run.h"

namespace {

using testsupport::CliRun;
using testsupport::ExpectJsonFailure;
using testsupport::Lines;
using testsupport::RunCli;

struct VerbPath {
    const char* name;
    std::vector<std::string> words;
};

const VerbPath kVerbPaths[] = {
    {"ports", {"ports"}},
    {"identify", {"identify"}},
    {"settings", {"settings"}},
    {"settingsRead", {"settings", "read"}},
    {"settingsWrite", {"settings", "write"}},
    {"settingsDefaults", {"settings", "defaults"}},
    {"status", {"status"}},
    {"resetCan", {"reset-can"}},
    {"flash", {"flash"}},
    {"imageInfo", {"image-info"}},
    {"provision", {"provision"}},
    {"bitTiming", {"bit-timing"}},
};

class VerbHelp : public ::testing::TestWithParam<VerbPath> {};

// The options of the whole tool may stand after the verb, so its help shows
// them, with examples that use the verb.
TEST_P(VerbHelp, ShowsTheToolOptionsAndExamples)
{
    std::vector<std::string> args = GetParam().words;
    args.push_back("--help");

    const CliRun run = RunCli(args);

    EXPECT_EQ(run.exit, kExitOk) << run.err;
    for (const char* shown : {"-p,--port PATH", "ORVALEN_PORT", "--json", "Examples:", "Exit status:"})
        EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " in\n" << run.out;
    std::string verb;
    for (const std::string& word : GetParam().words)
        verb += ' ' + word;
    int examples = 0;
    bool inExamples = false;
    for (const std::string& line : Lines(run.out)) {
        if (line == "Examples:")
            inExamples = true;
        else if (line.empty())
            inExamples = false;
        else if (inExamples && line.starts_with("  ") && line.find("orvalenctl") != std::string::npos)
            examples += line.find(verb) != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(examples, 2) << run.out;
    EXPECT_LE(examples, 3) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Help, VerbHelp, ::testing::ValuesIn(kVerbPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// A slip of the keyboard is answered with the nearest word that fits there;
// an argument near nothing gets no guess.
struct SlipCase {
    const char* name;
    std::vector<std::string> args;
    const char* typed;
    const char* meant; // nullptr: no guess
};

const SlipCase kSlips[] = {
    {"swappedVerb", {"stauts"}, "stauts", "status"},
    {"missingLetterVerb", {"idntify"}, "idntify", "identify"},
    {"verbBegun", {"prov"}, "prov", "provision"},
    {"settingsAction", {"settings", "raed"}, "raed", "read"},
    {"toolOption", {"--prot", "/dev/ttyUSB0", "identify"}, "--prot", "--port"},
    {"toolOptionAfterVerb", {"identify", "--jsno"}, "--jsno", "--json"},
    {"verbOption", {"status", "--wacth"}, "--wacth", "--watch"},
    {"verbOptionWithValue", {"status", "--watch", "--intreval=100"}, "--intreval", "--interval"},
    {"flashQuiet", {"flash", "--quite", "app.bin"}, "--quite", "--quiet"},
    {"farFromEverything", {"frobnicate"}, "frobnicate", nullptr},
};

class Slips : public ::testing::TestWithParam<std::tuple<SlipCase, bool>> {};

TEST_P(Slips, UsageErrorSuggestsTheNearestWord)
{
    const auto& [slip, json] = GetParam();
    std::vector<std::string> args = slip.args;
    if (json)
        args.push_back("--json");

    const CliRun run = RunCli(args);

    const std::string guess =
        slip.meant ? "Unknown '" + std::string(slip.typed) + "': did you mean '" + std::string(slip.meant) + "'?"
                   : "not expected: " + std::string(slip.typed);
    if (json) {
        ExpectJsonFailure(run, kExitUsage, "usage", guess);
    } else {
        EXPECT_EQ(run.exit, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(guess), std::string::npos) << run.err;
    }
    if (!slip.meant) {
        EXPECT_EQ(run.err.find("did you mean"), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Help, Slips, ::testing::Combine(::testing::ValuesIn(kSlips), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_json" : "_text");
                         });

// A verb's own options are taken before the verb too, as the tool's own are
// taken after it: the run goes on to the verb's work (here: the file, which
// is missing) instead of a usage error that names the option it was given.
struct EarlyOptionCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

const EarlyOptionCase kEarlyOptions[] = {
    {"flashQuiet", {"-q", "flash", "/nonexistent/app.bin"}, "Cannot open /nonexistent/app.bin"},
    {"flashQuietAmongToolOptions",
     {"--quiet", "--json", "-p", "/dev/orvalen-none", "--trace", "/dev/null", "flash", "/nonexistent/app.bin"},
     "Cannot open /nonexistent/app.bin"},
    {"settingsWriteStrict", {"--strict", "settings", "write", "/nonexistent/line.json"}, "/nonexistent/line.json"},
    {"provisionImageWithValue",
     {"--image", "/nonexistent/app.bin", "--port", "/dev/orvalen-none", "provision"},
     "Cannot open /nonexistent/app.bin"},
    {"provisionImageWithEquals",
     {"--image=/nonexistent/app.bin", "-p", "/dev/orvalen-none", "provision"},
     "Cannot open /nonexistent/app.bin"},
};

class EarlyOptions : public ::testing::TestWithParam<EarlyOptionCase> {};

TEST_P(EarlyOptions, AreTakenAsTheVerbsOwn)
{
    std::vector<std::string> args = GetParam().args;
    args.push_back("--json");

    const CliRun run = RunCli(args);

    ExpectJsonFailure(run, kExitUsage, "file", GetParam().says);
    EXPECT_EQ(run.err.find("did you mean"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Help, EarlyOptions, ::testing::ValuesIn(kEarlyOptions),
                         [](const auto& info) { return std::string(info.param.name); });

// An option that belongs to no verb on the line is still refused, without a
// guess that is the word itself.
TEST(EarlyOptionsElsewhere, AnOptionOfAnotherVerbIsRefusedWithoutEchoingIt)
{
    const CliRun run = RunCli({"--json", "--port", "/dev/orvalen-none", "--strict", "identify"});

    ExpectJsonFailure(run, kExitUsage, "usage", "--strict");
    EXPECT_EQ(run.err.find("did you mean '--strict'"), std::string::npos) << run.err;
}

} // namespace
