// orvalenctl provision and flash on several ports at once, in-process against
// several virtual repeaters, each on its own pseudo-terminal.
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "cli/orvalenctl.h"
#include "config/repeater_config.h"
#include "support/cli_run.h"
#include "support/private_ports.h"
#include "support/temp_folder.h"
#include "support/update_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CliRun;
using testsupport::Lines;
using testsupport::MakeImage;
using testsupport::RunCli;
using testsupport::TempFolder;

// Used by both the JSON text and the expected block, so the two cannot drift apart in this value.
const UserBpsSetup k500k = ComposeBpsSetup(3, 12, 3) | kBpsSetFlag;

// The settings file as the command line reads it. SettingsOfTheFile repeats the same values field
// by field; change both together or the comparisons with the device fail.
const std::string kSettingsJson = "{\"userBps\":[0,0,0,0,0," + std::to_string(k500k) +
                                  "],\"txMailboxCount\":3,\"txTimeoutMs\":200,\"rxBufferCount\":50,"
                                  "\"useDifferentBps\":1,\"can1BpsIndex\":15}";

// The block a unit must hold after kSettingsJson was written to it. It is built from a
// RepeaterConfig and not from the JSON, so the tool's reading of the file is checked against
// separate values.
SettingsBlock SettingsOfTheFile()
{
    RepeaterConfig config;
    // Index 5 is the sixth entry, the one that is not 0 in the JSON array.
    config.userBps[5] = k500k;
    config.txMailboxCount = 3;
    config.txTimeoutMs = 200;
    config.rxBufferCount = 50;
    config.useDifferentBps = 1;
    config.can1BpsIndex = 15;
    return BuildSettingsBlock(config);
}

// Starts in the boot firmware unless told otherwise, so the flash tests begin with "boot 1.3" as
// the version before. The short restart time keeps the runs quick.
sim::DeviceConfig Device(sim::Firmware startIn = sim::Firmware::Boot)
{
    sim::DeviceConfig config;
    config.restartMs = 20;
    config.startIn = startIn;
    return config;
}

// Repeaters side by side, one per adapter of a production line.
class Rack {
public:
    // Starts every unit even if one fails; Started() then reports whether all of them did. Tests
    // assert it before using a port.
    explicit Rack(const std::vector<sim::DeviceConfig>& devices, const sim::HostOptions& host = {})
    {
        for (const sim::DeviceConfig& config : devices) {
            // Published links are named after the process; each unit needs its own.
            sim::HostOptions unitHost = host;
            // Overwrites whatever name the caller's options carried; the other options, such as
            // pacing, are kept for each unit. The count before the push gives unit0, unit1 and so
            // on.
            unitHost.publishName = "unit" + std::to_string(units_.size());
            units_.push_back(std::make_unique<sim::VirtualRepeater>(config, unitHost));
            // Start() comes first so that && cannot skip it once started_ is false.
            started_ = units_.back()->Start() && started_;
        }
    }

    bool Started() const { return started_; }
    size_t Size() const { return units_.size(); }
    // at() throws on an index outside the rack instead of reading past the end.
    sim::VirtualRepeater& Unit(size_t index) { return *units_.at(index); }
    std::string Port(size_t index) const { return units_.at(index)->PortPath(); }

    // "--port P1 --port P2 ..." followed by `args`.
    std::vector<std::string> Args(std::vector<std::string> args) const
    {
        // The ports go before the verb. Args({}) yields the ports alone, which lets a test add one
        // more --port before it names the verb.
        std::vector<std::string> full;
        for (const auto& unit : units_)
            full.insert(full.end(), {"--port", unit->PortPath()});
        full.insert(full.end(), args.begin(), args.end());
        return full;
    }

    SettingsBlock Settings(size_t index)
    {
        // The lambda returns by value, so the caller gets a copy of the block and no reference
        // into the model.
        return Unit(index).WithModel([](sim::RepeaterModel& m) { return m.Settings(); });
    }

    bool HoldsImage(size_t index, const std::vector<uint8_t>& image)
    {
        // Three things must hold: the last finished image has exactly this length, the application
        // runs, and the flash bytes match. Correct bytes in a unit left in its boot firmware do
        // not count.
        return Unit(index).WithModel([&](sim::RepeaterModel& m) {
            const auto flash = m.FlashImage(static_cast<uint32_t>(image.size()));
            return m.LastFinishedImageLength() == image.size() && m.Running() == sim::Firmware::Application &&
                   std::equal(image.begin(), image.end(), flash.begin());
        });
    }

private:
    std::vector<std::unique_ptr<sim::VirtualRepeater>> units_;
    bool started_ = true;
};

// RFC 4180 fields of one line.
std::vector<std::string> CsvFields(const std::string& line)
{
    // Starts with one empty field, so an empty line gives one field and a trailing comma gives an
    // empty last one. For example a,"b,""c""", yields three fields: a, then b,"c" and then an
    // empty one.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // The doubled quote has to be tested before the single one, or it would close and reopen
        // the field and the quote would be lost. It adds one quote and skips the second; the
        // length test guards the look ahead.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The records of a report file after its first `skipped` lines, by port,
// every value as text, whichever the format.
std::map<std::string, std::map<std::string, std::string>> ReportRecords(const std::string& path, size_t skipped)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<std::string> lines = Lines(text.str());
    std::map<std::string, std::map<std::string, std::string>> records;
    // The file name's ending decides the format here, so the report names in the tables choose
    // which reader is used.
    const bool jsonLines = path.ends_with(".jsonl");
    // The header comes from the file's first line even when more lines are skipped, so a report
    // with earlier records is read by its own columns. at(0) throws if the file is empty.
    const std::vector<std::string> header = jsonLines ? std::vector<std::string>{} : CsvFields(lines.at(0));
    for (size_t at = skipped; at < lines.size(); ++at) {
        std::map<std::string, std::string> record;
        if (jsonLines) {
            const nlohmann::json object = nlohmann::json::parse(lines[at]);
            // Strings are taken without their JSON quotes and other values are dumped as text, so
            // an exit code of 0 reads "0" from either format and one set of expectations serves
            // both.
            for (const auto& [key, value] : object.items())
                record[key] = value.is_string() ? value.get<std::string>() : value.dump();
        } else {
            const std::vector<std::string> fields = CsvFields(lines[at]);
            // A mismatch is reported but does not end the loop, so the copy below stops at the
            // shorter of the two lists.
            EXPECT_EQ(fields.size(), header.size()) << lines[at];
            for (size_t i = 0; i < std::min(fields.size(), header.size()); ++i)
                record[header[i]] = fields[i];
        }
        // A second record for the same port would replace the first. The size of the map is
        // therefore the number of distinct ports, which callers compare with the number of units.
        records[record["port"]] = record;
    }
    return records;
}

// What a new CSV report must start with. The CSV case in kFaultyUnits spells out the same columns
// in its earlier lines, so a change of columns touches both.
const char* const kCsvHeader = "finished,port,description,serial,image,settingsFile,versionBefore,versionAfter,"
                               "settings,result,exit,reason,seconds";

// Four repeaters, one of them spoilt in one way; the other three must come
// out flashed, set and verified, and the report must say which is which.
struct FaultyUnitCase {
    const char* name;
    sim::FaultRule fault;
    // The ending, .csv or .jsonl, selects the format ReportRecords expects.
    const char* reportName;
    // Must end with a line break, since new records are expected on lines of their own after it.
    const char* earlierLines; // what the report file held before the run
    // Expected both in the spoilt unit's record and as the exit code of the whole run.
    int exit;
    const char* reason;
    const char* settings;     // the settings column of the spoilt unit
    // Empty when the unit failed before a final version was obtained.
    const char* versionAfter; // what answered at the end on the spoilt unit
};

void PrintTo(const FaultyUnitCase& c, std::ostream* os) { *os << c.name; }

// The fourth number of a rule is how many matching requests pass before the fault. With 20000
// bytes in 625 packets, each carries 32 bytes, so 200 good packets have brought 6400 bytes when
// the fault strikes. The settings fault has 0 there and hits the first matching request.
const FaultyUnitCase kFaultyUnits[] = {
    // Packet 201 of 625 goes unanswered: the unit stays in its boot firmware.
    {"SilentInTheMiddleOfTheFlash",
     {0x15, 0x40, sim::FaultKind::Silence, 200, 1, 0},
     "line.csv",
     "finished,port,description,serial,image,settingsFile,versionBefore,versionAfter,settings,result,exit,reason,"
     "seconds\n2024-05-01T08:00:00.000Z,/dev/earlier,,,old.bin,,boot 1.3,app 2.4,-,ok,0,,12.5\n",
     kExitNoAnswer,
     "Writing the flash failed at block 0x08005800: no answer",
     "unverified",
     ""},
    {"SettingsReadBackDiffers",
     {0x03, -1, sim::FaultKind::AlteredData, 0, 1, 20},
     "line.jsonl",
     "{\"port\":\"/dev/earlier\",\"result\":\"ok\"}\n",
     kExitRefused,
     "the settings read back differ from those written (from byte 20 of 28)",
     "differs",
     "app 2.5"},
    // The adapter goes at packet 201: that unit fails with its own reason, the others go on.
    {"PortLostInTheMiddleOfTheFlash",
     {0x15, 0x40, sim::FaultKind::HangUp, 200, 1, 0},
     "line.jsonl",
     "{\"port\":\"/dev/earlier\",\"result\":\"ok\"}\n",
     kExitPortLost,
     "Writing the flash failed at block 0x08005800: port lost (the serial adapter went away); the repeater waits in "
     "its boot firmware: plug the adapter back in and run the flash again",
     "unverified",
     ""},
};

class FaultyUnitAmongFour : public ::testing::TestWithParam<FaultyUnitCase> {};

TEST_P(FaultyUnitAmongFour, OnlyThatUnitFailsAndTheReportSaysSo)
{
    const FaultyUnitCase& c = GetParam();
    Rack rack({Device(), Device(), Device(), Device()});
    ASSERT_TRUE(rack.Started());
    // Neither first nor last, so there are good units on both sides of the failing one.
    constexpr size_t kSpoilt = 2;
    rack.Unit(kSpoilt).InjectFault(c.fault);
    TempFolder folder;
    const std::vector<uint8_t> image = MakeImage(20000, 7);
    const std::string imagePath = folder.Write("app.bin", image);
    const std::string settingsPath = folder.Write("line.json", {kSettingsJson.begin(), kSettingsJson.end()});
    // The range ends at strlen, which leaves the terminating zero out of the report file.
    const std::string reportPath = folder.Write(c.reportName, {c.earlierLines, c.earlierLines + strlen(c.earlierLines)});

    const CliRun run = RunCli(
        rack.Args({"provision", "--image", imagePath, "--settings", settingsPath, "--report", reportPath}));

    EXPECT_EQ(run.exit, c.exit) << run.err;
    // The three good units hold the image and the settings.
    for (size_t unit = 0; unit < rack.Size(); ++unit) {
        // What the spoilt unit holds depends on its fault; its record is checked further down
        // instead.
        if (unit == kSpoilt)
            continue;
        EXPECT_TRUE(rack.HoldsImage(unit, image)) << unit;
        EXPECT_EQ(rack.Settings(unit), SettingsOfTheFile()) << unit;
    }
    // The earlier lines stay as they were, and CSV gets no second header.
    const std::vector<std::string> earlier = Lines(c.earlierLines);
    std::ifstream in(reportPath);
    std::vector<std::string> reportLines;
    for (std::string line; std::getline(in, line);)
        reportLines.push_back(line);
    // One new line for each of the four units. In the CSV case two earlier lines make six in all,
    // and a repeated header would make seven. The assertion also keeps std::equal below from
    // reading past the end.
    ASSERT_EQ(reportLines.size(), earlier.size() + 4);
    EXPECT_TRUE(std::equal(earlier.begin(), earlier.end(), reportLines.begin()));
    const auto records = ReportRecords(reportPath, earlier.size());
    // Four keys mean four different ports, so no unit was recorded twice in place of another.
    ASSERT_EQ(records.size(), 4u);
    for (size_t unit = 0; unit < rack.Size(); ++unit) {
        // Checked first because at() below would throw on a missing port and hide which unit it
        // was.
        ASSERT_TRUE(records.contains(rack.Port(unit))) << unit;
        const auto& record = records.at(rack.Port(unit));
        const bool spoilt = unit == kSpoilt;
        EXPECT_EQ(record.at("image"), imagePath);
        EXPECT_EQ(record.at("settingsFile"), settingsPath);
        // Holds for the spoilt unit too: its fault comes after the first identification.
        EXPECT_EQ(record.at("versionBefore"), "boot 1.3");
        EXPECT_EQ(record.at("versionAfter"), spoilt ? c.versionAfter : "app 2.5") << unit;
        EXPECT_EQ(record.at("settings"), spoilt ? c.settings : "verified") << unit;
        EXPECT_EQ(record.at("result"), spoilt ? "failed" : "ok") << unit;
        EXPECT_EQ(record.at("exit"), std::to_string(spoilt ? c.exit : 0)) << unit;
        EXPECT_EQ(record.at("reason"), spoilt ? c.reason : "") << unit;
        EXPECT_EQ(record.at("description"), "");
        // The time differs from run to run, so only its length is compared: 24 characters, with
        // milliseconds and the final Z.
        EXPECT_EQ(record.at("finished").size(), std::string("2024-05-01T08:00:00.000Z").size());
    }
    // The summary has a row per unit and names the failure.
    for (size_t unit = 0; unit < rack.Size(); ++unit)
        EXPECT_NE(run.out.find(rack.Port(unit) + " "), std::string::npos) << run.out;
    // The count, the port, the reason and the exit code are matched as one text, so a second
    // failure or a different order of these parts would fail the test.
    EXPECT_NE(run.out.find("1 of 4 ports did not succeed:\n  " + rack.Port(kSpoilt) + ": " + c.reason + " (exit " +
                           std::to_string(c.exit) + ")\n"),
              std::string::npos)
        << run.out;
    // Not a terminal: plain lines, none redrawn.
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
    // No escape character at all, which rules out colours as well as cursor movement.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    EXPECT_NE(run.err.find(rack.Port(0) + ": Writing the flash 100 %"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(rack.Port(0) + ": Reading the settings back"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Provision, FaultyUnitAmongFour, ::testing::ValuesIn(kFaultyUnits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlashSeveral, FlashesEveryRepeaterAndNamesThePortThatFailed)
{
    // One unit runs its application (boot call and pause first), one its boot firmware.
    Rack rack({Device(sim::Firmware::Application), Device()});
    ASSERT_TRUE(rack.Started());
    TempFolder folder;
    // Four bytes more than the 16384 that kUsage expects to be refused as too small.
    const std::vector<uint8_t> image = MakeImage(16388, 3);
    // A path in the fresh temporary folder that no one creates, so the port is sure to be absent.
    const std::string missing = (folder.Path() / "ttyUSB9").string();

    std::vector<std::string> args = rack.Args({});
    // The missing port is added as the third one, before the verb. The failure is found per port
    // and must not keep the two good units from being flashed.
    args.insert(args.end(), {"--port", missing, "flash", folder.Write("app.bin", image)});
    const CliRun run = RunCli(args);

    // The run takes the code of the port that failed, although two of three succeeded.
    EXPECT_EQ(run.exit, kExitPortUnavailable) << run.err;
    EXPECT_TRUE(rack.HoldsImage(0, image));
    EXPECT_TRUE(rack.HoldsImage(1, image));
    EXPECT_NE(run.out.find("1 of 3 ports did not succeed:\n  " + missing + ": the port does not exist (exit 1)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find(rack.Port(0) + ": Calling the boot firmware"), std::string::npos) << run.err;
}

// --quiet leaves out the live lines; the summary and the failures stay.
TEST(FlashSeveral, QuietShowsNoProgress)
{
    Rack rack({Device(), Device()});
    ASSERT_TRUE(rack.Started());
    TempFolder folder;
    const std::vector<uint8_t> image = MakeImage(16388, 4);
    const std::string missing = (folder.Path() / "ttyUSB9").string();

    std::vector<std::string> args = rack.Args({});
    // Here -q follows the verb, while the ports stay in front of it.
    args.insert(args.end(), {"--port", missing, "flash", "-q", folder.Write("app.bin", image)});
    const CliRun run = RunCli(args);

    EXPECT_EQ(run.exit, kExitPortUnavailable) << run.err;
    EXPECT_TRUE(rack.HoldsImage(0, image));
    EXPECT_TRUE(rack.HoldsImage(1, image));
    // Must be exactly empty, even with a failed port: that failure is told in the summary on the
    // other stream.
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("1 of 3 ports did not succeed:\n  " + missing + ": the port does not exist (exit 1)\n"),
              std::string::npos)
        << run.out;
}

// Runs without an image: the checks and the settings alone, one unit each.
struct CheckCase {
    const char* name;
    sim::DeviceConfig device;
    // An empty value leaves the unit without a fault.
    std::optional<sim::FaultRule> fault;
    // Follows "provision"; an "S" is replaced by the path of the settings file.
    std::vector<std::string> args;
    int exit;
    // "-" when no settings were asked for, "unverified" when they were asked for but not
    // confirmed, "verified" after a good read back.
    const char* settings;
    const char* versionAfter;
    const char* reason;
    const char* kind; // of the --json line's error; empty on success
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// Runs its application and differs in the product code alone, so a refusal can come from nothing
// else. The code shows up again in the reason expected by NotThisProduct.
sim::DeviceConfig OtherProductConfig()
{
    sim::DeviceConfig config = Device(sim::Firmware::Application);
    config.productCode = 0xC2;
    return config;
}

// Must stay above the tables that copy it: objects in one source file are initialized in the order
// of their definitions.
const sim::DeviceConfig kApplication = Device(sim::Firmware::Application);

// A unit can fail before, during or after the settings step, and the settings and versionAfter
// columns show how far it came. In FinalIdentificationFromElsewhere the rule lets one
// identification pass, so the first succeeds and the final one gets the foreign answer.
const CheckCase kChecks[] = {
    {"SettingsAndVersionAsExpected",
     kApplication,
     {},
     {"--settings", "S", "--expect-version", "2.5"},
     0,
     "verified",
     "app 2.5",
     "",
     ""},
    {"OnlyTheChecks", kApplication, {}, {}, 0, "-", "app 2.5", "", ""},
    {"AnotherVersionExpected",
     kApplication,
     {},
     {"--expect-version", "3.0"},
     kExitRefused,
     "-",
     "app 2.5",
     "the application reports V2.5, not the expected V3.0",
     "refused"},
    {"BootFirmwareWithoutImage",
     Device(),
     {},
     {"--settings", "S"},
     kExitRefused,
     "unverified",
     "boot 1.3",
     "the application firmware does not run (boot 1.3 answers)",
     "refused"},
    {"SettingsRefused",
     kApplication,
     sim::FaultRule{0x10, -1, sim::FaultKind::RefusalStatus, 0, 1, 9},
     {"--settings", "S"},
     kExitRefused,
     "unverified",
     "",
     "the repeater refused the settings (status byte 9)",
     "refused"},
    {"SettingsAnswerDamaged",
     kApplication,
     sim::FaultRule{0x10, -1, sim::FaultKind::BadCrc},
     {"--settings", "S"},
     kExitBadAnswer,
     "unverified",
     "",
     "the settings write: a damaged answer",
     "bad-answer"},
    {"FinalIdentificationFromElsewhere",
     kApplication,
     sim::FaultRule{0x2B, -1, sim::FaultKind::WrongAddress, 1},
     {},
     kExitBadHeader,
     "-",
     "",
     "the final identification: an answer from another address or command",
     "foreign-answer"},
    {"NotThisProduct",
     OtherProductConfig(),
     {},
     {"--settings", "S"},
     kExitRefused,
     "unverified",
     "",
     "the device is not an Orvalen repeater (product code 0xC2, firmware kind 0xA1)",
     "not-this-product"},
};

class ProvisionChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ProvisionChecks, RecordSaysWhatWasFound)
{
    // The reason is compared as a whole and not as a part, so a change of wording in the tool
    // needs a change in kChecks.
    const CheckCase& c = GetParam();
    Rack rack({c.device});
    ASSERT_TRUE(rack.Started());
    if (c.fault)
        rack.Unit(0).InjectFault(*c.fault);
    TempFolder folder;
    const std::string settingsPath = folder.Write("line.json", {kSettingsJson.begin(), kSettingsJson.end()});
    std::vector<std::string> args{"--json", "provision"};
    // Replaces whole arguments only, so "--settings" is not touched by the "S" rule.
    for (const std::string& arg : c.args)
        args.push_back(arg == "S" ? settingsPath : arg);

    // The ports end up in front of --json and the verb.
    const CliRun run = RunCli(rack.Args(args));

    EXPECT_EQ(run.exit, c.exit) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // One unit gives exactly one line of JSON; a separate summary on this stream would break
    // readers that take it line by line.
    ASSERT_EQ(lines.size(), 1u) << run.out;
    const auto record = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(record["port"], rack.Port(0));
    EXPECT_EQ(record["exit"], c.exit);
    EXPECT_EQ(record["settings"], c.settings);
    EXPECT_EQ(record["versionAfter"], c.versionAfter);
    EXPECT_EQ(record["reason"], c.reason);
    EXPECT_EQ(record["ok"], c.exit == 0);
    EXPECT_EQ(record["exitCode"], c.exit);
    // Not looked up on success: record is const, and operator[] on a const JSON object needs the
    // key to exist.
    if (c.exit != 0) {
        EXPECT_EQ(record["error"]["kind"], c.kind);
        EXPECT_EQ(record["error"]["message"], c.reason);
    }
    // The report's word is checked against the device itself: "verified" has to mean that the
    // model holds the block.
    if (std::string(c.settings) == "verified") {
        EXPECT_EQ(rack.Settings(0), SettingsOfTheFile());
    }
}

INSTANTIATE_TEST_SUITE_P(Provision, ProvisionChecks, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

// Everything wrong with the command line or its files is told before any
// port is touched.
struct UsageCase {
    const char* name;
    std::vector<std::string> args; // "P" is the unit's port, "Q" a second unit's
    // Part of the message is enough; the rest may name paths that change from run to run.
    const char* says;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// Provision without a port is an error, unlike single-port verbs such as identify, which then
// search. In 2.256 the minor number is one more than a byte can hold, and "2" has no minor number
// at all.
const UsageCase kUsage[] = {
    {"NoPort", {"provision"}, "No serial port given"},
    {"AutoAmongOthers", {"--port", "auto", "--port", "P", "provision"}, "give it alone"},
    {"SamePortTwice", {"--port", "P", "--port", "P", "provision"}, "is given twice"},
    {"ImageTooSmall", {"--port", "P", "provision", "--image", "SMALL"}, "too small"},
    {"SettingsNotJson", {"--port", "P", "provision", "--settings", "BROKEN"}, "is not valid JSON"},
    {"VersionWithoutMinor", {"--port", "P", "provision", "--expect-version", "2"}, "MAJOR.MINOR"},
    {"VersionOutOfRange", {"--port", "P", "provision", "--expect-version", "2.256"}, "MAJOR.MINOR"},
    {"ReportInAMissingFolder", {"--port", "P", "provision", "--report", "NOWHERE"}, "Cannot append"},
    {"FlashImageRefusedBeforeAnyPort", {"--port", "P", "--port", "Q", "flash", "SMALL"}, "too small"},
    {"OnePortVerbGivenTwo", {"--port", "P", "--port", "Q", "identify"}, "give --port once"},
};

class ProvisionUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ProvisionUsage, EndsWithTwoAndSendsNothing)
{
    const UsageCase& c = GetParam();
    // Both units run in every case, also where the arguments name one or none, so that the checks
    // at the end can show that neither received anything.
    Rack rack({kApplication, kApplication});
    ASSERT_TRUE(rack.Started());
    TempFolder folder;
    // Every value is prepared for every case, and an argument that is not a key is passed on as it
    // stands. SMALL has 16384 bytes, BROKEN stops inside its first key, and the folder in NOWHERE
    // does not exist.
    const std::map<std::string, std::string> values{
        {"P", rack.Port(0)},
        {"Q", rack.Port(1)},
        {"SMALL", folder.Write("small.bin", MakeImage(16384))},
        {"BROKEN", folder.Write("broken.json", {'{', '"'})},
        {"NOWHERE", (folder.Path() / "missing" / "line.csv").string()},
    };
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(values.contains(arg) ? values.at(arg) : arg);

    const CliRun run = RunCli(args);

    EXPECT_EQ(run.exit, kExitUsage);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // The exit code alone would not show this: a run could fail with 2 after it had already sent a
    // request.
    EXPECT_TRUE(rack.Unit(0).ReceivedFrames().empty());
    EXPECT_TRUE(rack.Unit(1).ReceivedFrames().empty());
}

INSTANTIATE_TEST_SUITE_P(Provision, ProvisionUsage, ::testing::ValuesIn(kUsage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProvisionOnATerminal, RedrawsOneLinePerPortInPlace)
{
    Rack rack({kApplication, kApplication});
    ASSERT_TRUE(rack.Started());
    TempFolder folder;
    // Not created here, so the run has to make the file and write the header itself.
    const std::string reportPath = (folder.Path() / "new.csv").string();
    const std::vector<std::string> args = rack.Args({"provision", "--report", reportPath});
    // Holds pointers into the strings of args, which must stay alive and unchanged until the call
    // returns.
    std::vector<const char*> argv{"orvalenctl"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out, err;

    // Called directly because the last argument, true, selects the drawing for a terminal, which
    // the RunCli tests above do not get.
    const int exit = orvalenctl::RunOrvalenctl(static_cast<int>(argv.size()), argv.data(), out, err, true);

    EXPECT_EQ(exit, 0) << err.str();
    // The last drawing: the cursor goes back over both lines, each is cleared
    // and shows the port's end.
    const std::string text = err.str();
    // Looks for the last redraw: up two lines, one for each port, then back to the first column.
    // The sequence is five characters long, hence last + 5 below.
    const size_t last = text.rfind("\x1b[2A\r");
    ASSERT_NE(last, std::string::npos) << text;
    const std::vector<std::string> drawn = Lines(text.substr(last + 5));
    // Exactly two lines after the last redraw, so nothing else was printed to this stream after
    // the final state.
    ASSERT_EQ(drawn.size(), 2u) << text;
    for (size_t unit = 0; unit < 2; ++unit) {
        // Each line is cleared before it is rewritten; otherwise the end of a longer earlier text
        // would stay visible.
        EXPECT_TRUE(drawn[unit].starts_with("\x1b[2K" + rack.Port(unit) + " ")) << drawn[unit];
        EXPECT_NE(drawn[unit].find("  ok  "), std::string::npos) << drawn[unit];
    }
    EXPECT_EQ(text.find(rack.Port(0) + ": "), std::string::npos) << "no plain lines on a terminal";
    EXPECT_NE(out.str().find("All 2 ports succeeded.\n"), std::string::npos) << out.str();
    // A new CSV report starts with its header.
    std::ifstream report(reportPath);
    std::string header;
    std::getline(report, header);
    EXPECT_EQ(header, kCsvHeader);
    // Skips the header line and expects one record for each port.
    EXPECT_EQ(ReportRecords(reportPath, 1).size(), 2u);
}

// Ctrl+C while two units are being flashed: each stops after the exchange
// under way, neither is told to start an application, and the run says so.
TEST(ProvisionInterrupted, StopsEveryPortAfterItsCurrentExchange)
{
    // Slows the units to the pace of a real line. Without it the flash could be over before the
    // signal arrives.
    sim::HostOptions paced;
    paced.pacingBitRate = 115200;
    Rack rack({Device(), Device()}, paced);
    ASSERT_TRUE(rack.Started());
    TempFolder folder;
    // At 32 bytes a packet this image takes 1250 packets, so after the 40 frames awaited below
    // most of the flash is still to come.
    const std::string imagePath = folder.Write("app.bin", MakeImage(40000));

    // Written by the thread and read only after join(), so it needs no lock.
    CliRun run;
    std::thread cli([&] { run = RunCli(rack.Args({"--json", "provision", "--image", imagePath})); });
    // The handler is in place before the first request goes out.
    const bool flashing = rack.Unit(0).WaitForFrames(40, 20000) && rack.Unit(1).WaitForFrames(40, 20000);
    ::kill(::getpid(), SIGINT);
    // Joined before the assertion, because leaving the test with a thread still joinable would end
    // the whole program. The signal is sent even if the wait failed, so the run is told to stop in
    // either case.
    cli.join();
    ASSERT_TRUE(flashing);

    EXPECT_EQ(run.exit, kExitInterrupted) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // An interrupted run still writes one record for each port.
    ASSERT_EQ(lines.size(), 2u) << run.out;
    for (const std::string& line : lines) {
        const auto record = nlohmann::json::parse(line);
        EXPECT_EQ(record["result"], "stopped");
        EXPECT_EQ(record["exit"], kExitInterrupted);
        EXPECT_TRUE(record["reason"].get<std::string>().starts_with("stopped by Ctrl+C")) << record["reason"];
        EXPECT_EQ(record["exitCode"], kExitInterrupted);
        EXPECT_EQ(record["error"]["kind"], "interrupted");
    }
    for (size_t unit = 0; unit < rack.Size(); ++unit) {
        for (const auto& frame : rack.Unit(unit).ReceivedFrames())
            EXPECT_FALSE(frame[1] == 0x15 && frame[2] == 0xF0) << "no unit is told to start its application";
        // The model confirms what the frames show: the unit is still in its boot firmware, where a
        // new flash can begin.
        rack.Unit(unit).WithModel([](sim::RepeaterModel& m) { EXPECT_EQ(m.Running(), sim::Firmware::Boot); });
    }
}

// --port auto: every listed port is asked at once; the repeaters that answer
// are provisioned, a device of another product is left alone.
TEST(ProvisionAuto, FindsTheRepeatersAmongTheListedPorts)
{
    // Declared before the rack, so it is destroyed after it.
    testsupport::PrivatePortList list;
    // The name "unit" is replaced by the rack with unit0 to unit2; the other options place the
    // links in the private list. The foreign device sits between the two repeaters.
    Rack rack({kApplication, OtherProductConfig(), Device()}, testsupport::PrivatePortList::Published("unit"));
    ASSERT_TRUE(rack.Started());
    TempFolder folder;
    const std::string settingsPath = folder.Write("line.json", {kSettingsJson.begin(), kSettingsJson.end()});

    // No rack.Args here: auto has to be the only port given.
    const CliRun run = RunCli({"--json", "--port", "auto", "provision", "--settings", settingsPath});

    std::map<std::string, nlohmann::json> records;
    for (const std::string& line : Lines(run.out)) {
        const auto record = nlohmann::json::parse(line);
        // Keyed by port, so the order in which the units finish does not matter.
        records[record["port"]] = record;
    }
    // Two records for three listed ports: the foreign device gets none, not even a failed one.
    ASSERT_EQ(records.size(), 2u) << run.out << run.err;
    EXPECT_EQ(records[rack.Port(0)]["result"], "ok");
    EXPECT_EQ(records[rack.Port(2)]["result"], "failed") << "the boot firmware alone is no finished unit";
    EXPECT_FALSE(records.contains(rack.Port(1)));
    // One good unit does not hide the other's failure: the run ends with the code of the unit that
    // failed.
    EXPECT_EQ(run.exit, kExitRefused);
    EXPECT_EQ(rack.Settings(0), SettingsOfTheFile());
    const size_t found = run.err.find("Found 2:");
    // Asserted because substr() below would throw if the text were missing.
    ASSERT_NE(found, std::string::npos) << run.err;
    // Cut down to this one line, since the ports also appear in other messages and could match
    // there by chance.
    const std::string foundLine = run.err.substr(found, run.err.find('\n', found) - found);
    EXPECT_NE(foundLine.find(" " + rack.Port(0)), std::string::npos) << foundLine;
    EXPECT_NE(foundLine.find(" " + rack.Port(2)), std::string::npos) << foundLine;
}

} // namespace
