/*
 * Runs the `identify` verb against a simulated repeater and checks its exit status, standard
 * output and standard error together. A table row first shapes the simulated model and may inject
 * a fault; this has to happen before the run, since the tool meets the device in whatever state it
 * then has. The same rows feed a JSON test and a plain text test, so one change to a row affects
 * both. A silent device is tested apart from the table, with the run timed as well.
 */
#include "support/cli_run.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace {

using testsupport::CliOnDevice;
using testsupport::CliRun;

constexpr uint8_t kIdentify = 0x2B;

// `exit` and the JSON `result` can differ: a readable answer from the wrong product has result 0
// but exit 6, while a damaged answer has 4 for both. `faultKind` counts when `fault` is true;
// otherwise it is a filler.
struct IdentifyCase {
    const char* name;
    void (*prepare)(sim::RepeaterModel&);
    bool fault;
    sim::FaultKind faultKind;
    int exit;
    const char* json;
    const char* text;   // standard output without --json
    const char* reason; // part of the message on standard error
};

void Nothing(sim::RepeaterModel&) {}

// Numbers are decimal in `json` but hex in `reason`: product code 0xC2 is 194 in the object. The
// lambdas must capture nothing, or they would not convert to the plain function pointer in
// `prepare`.
const IdentifyCase kIdentifyCases[] = {
    {"application", Nothing, false, sim::FaultKind::Silence, 0,
     R"({"result":0,"outcome":"app","versionMajor":2,"versionMinor":5,"productCode":193,"firmwareKind":161})",
     "Repeater, application firmware V2.5\n", ""},
    {"bootLoader", [](sim::RepeaterModel& m) { m.SetRunning(sim::Firmware::Boot); }, false, sim::FaultKind::Silence, 0,
     R"({"result":0,"outcome":"boot","versionMajor":1,"versionMinor":3,"productCode":193,"firmwareKind":177})",
     "Repeater, boot firmware V1.3\n", ""},
    {"otherProduct", [](sim::RepeaterModel& m) { m.Config().productCode = 0xC2; }, false, sim::FaultKind::Silence, 6,
     R"({"result":0,"outcome":"other","versionMajor":2,"versionMinor":5,"productCode":194,"firmwareKind":161})", "",
     "not an Orvalen repeater (product code 0xC2"},
    {"unknownFirmwareKind", [](sim::RepeaterModel& m) { m.Config().firmwareKindOverride = 0; }, false,
     sim::FaultKind::Silence, 6,
     R"({"result":0,"outcome":"other","versionMajor":2,"versionMinor":5,"productCode":193,"firmwareKind":0})", "",
     "firmware kind 0x00"},
    {"damagedAnswer", Nothing, true, sim::FaultKind::BadCrc, 4, R"({"result":4,"outcome":"other"})", "",
     "incomplete or damaged"},
    {"answerToAnotherCommand", Nothing, true, sim::FaultKind::WrongFunction, 5, R"({"result":5,"outcome":"other"})",
     "", "another address or command"},
};

class IdentifyOutcomes : public CliOnDevice, public testing::WithParamInterface<IdentifyCase> {
protected:
    void Prepare()
    {
        const IdentifyCase& c = GetParam();
        device.WithModel([&](sim::RepeaterModel& m) { c.prepare(m); });
        if (c.fault)
            Fault(kIdentify, c.faultKind, 0, 2);
    }
};

TEST_P(IdentifyOutcomes, JsonObjectAndExitStatus)
{
    Prepare();
    const CliRun run = Run({"identify"}, true);
    EXPECT_EQ(run.exit, GetParam().exit);
    // The identification's own fields follow the common ones, in order.
    ASSERT_EQ(run.out.back(), '\n');
    // The ordered type keeps the fields as printed; the default one would sort them by name and
    // hide a changed order.
    auto object = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(object["ok"], GetParam().exit == 0);
    EXPECT_EQ(object["exitCode"], GetParam().exit);
    // Erasing a key that is absent does nothing, so the same three calls serve rows with and
    // without an error.
    object.erase("ok");
    object.erase("exitCode");
    object.erase("error");
    // `dump()` writes no spaces, so the table's JSON must be compact too.
    EXPECT_EQ(object.dump(), GetParam().json);
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
}

TEST_P(IdentifyOutcomes, ReadableTextAndExitStatus)
{
    Prepare();
    const CliRun run = Run({"identify"});
    EXPECT_EQ(run.exit, GetParam().exit);
    EXPECT_EQ(run.out, GetParam().text);
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Device, IdentifyOutcomes, testing::ValuesIn(kIdentifyCases),
                         [](const auto& info) { return std::string(info.param.name); });

using IdentifySilentDevice = CliOnDevice;

// Waits out the 3000 ms answer time-out.
TEST_F(IdentifySilentDevice, ReportsNoAnswerWithExitThree)
{
    Fault(kIdentify, sim::FaultKind::Silence);
    const auto started = std::chrono::steady_clock::now();
    const CliRun run = Run({"identify"}, true);
    // A lower bound alone: a slow machine may take longer, but an earlier end would mean the tool
    // gave up too soon.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3000));
    EXPECT_EQ(run.exit, 3);
    // Compared as raw text, so spacing, field order and the final newline all count.
    EXPECT_EQ(run.out, "{\"ok\":false,\"exitCode\":3,\"error\":{\"kind\":\"no-answer\",\"message\":\"No answer from "
                       "the repeater on " +
                           device.PortPath() +
                           " to the identification within 3000 ms. Check that it "
                           "is powered and connected to this port.\"},\"result\":3,\"outcome\":\"none\"}\n");
    EXPECT_NE(run.err.find("No answer from the repeater on " + device.PortPath()), std::string::npos) << run.err;
}

} // namespace
