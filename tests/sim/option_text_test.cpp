// The texts orvalen-sim reads: fault rules, versions and its settings file.
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "sim/option_text.h"
#include "sim/settings_file.h"
#include "support/temp_folder.h"

namespace {

using sim::FaultKind;

// One fault rule as text and the fields it must parse into. A subCode of -1 stands for a rule
// written without a sub code.
struct RuleCase {
    const char* text;
    uint8_t functionCode;
    int subCode;
    FaultKind kind;
    uint32_t count, skip, param;
};

// The text reads function[/sub code]:kind[:count[:skip[:param]]], and fields left out become count
// 1, skip 0 and param 0. So "0x15/0x40:bad-crc:2:31" gives count 2 and skip 31. A count of 0 is
// kept as 0. Extra and noise take a param of up to 4096, while late also takes 100000.
const RuleCase kRules[] = {
    {"0x2B:silence", 0x2B, -1, FaultKind::Silence, 1, 0, 0},
    {"0x15/0x40:bad-crc:2:31", 0x15, 0x40, FaultKind::BadCrc, 2, 31, 0},
    {"3:short:1:0:4", 0x03, -1, FaultKind::ShortAnswer, 1, 0, 4},
    {"0x04:wrong-address", 0x04, -1, FaultKind::WrongAddress, 1, 0, 0},
    {"0x04:wrong-function:0", 0x04, -1, FaultKind::WrongFunction, 0, 0, 0},
    {"0x15/0x30:wrong-subcode", 0x15, 0x30, FaultKind::WrongSubCode, 1, 0, 0},
    {"0x10:refuse:1:0:0x07", 0x10, -1, FaultKind::RefusalStatus, 1, 0, 7},
    {"0x2B:extra", 0x2B, -1, FaultKind::ExtraBytes, 1, 0, 0},
    {"0x2B:late:1:2:3500", 0x2B, -1, FaultKind::LateAnswer, 1, 2, 3500},
    {"0x03:noise", 0x03, -1, FaultKind::NoiseBefore, 1, 0, 0},
    {"0x15/0xF0:hangup", 0x15, 0xF0, FaultKind::HangUp, 1, 0, 0},
    {"0x2B:extra:1:0:4096", 0x2B, -1, FaultKind::ExtraBytes, 1, 0, 4096},
    {"0x03:noise:1:0:4096", 0x03, -1, FaultKind::NoiseBefore, 1, 0, 4096},
    {"0x2B:late:1:0:100000", 0x2B, -1, FaultKind::LateAnswer, 1, 0, 100000},
    {"0x03:altered:1:0:5", 0x03, -1, FaultKind::AlteredData, 1, 0, 5},
};

// googletest finds this by argument-dependent lookup and names a failed case by its rule text
// instead of dumping the bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.text; }

class FaultRuleParse : public ::testing::TestWithParam<RuleCase> {};

TEST_P(FaultRuleParse, Reads)
{
    const RuleCase& c = GetParam();
    const std::optional<sim::FaultRule> rule = sim::ParseFaultRule(c.text);
    // A refused text has to stop the case here, because the lines below read through the optional.
    ASSERT_TRUE(rule.has_value()) << c.text;
    EXPECT_EQ(rule->functionCode, c.functionCode);
    EXPECT_EQ(rule->subCode, c.subCode);
    EXPECT_EQ(rule->kind, c.kind);
    EXPECT_EQ(rule->count, c.count);
    EXPECT_EQ(rule->skip, c.skip);
    EXPECT_EQ(rule->param, c.param);
}

INSTANTIATE_TEST_SUITE_P(Sim, FaultRuleParse, ::testing::ValuesIn(kRules));

TEST(FaultRuleText, RefusesWhatItCannotRead)
{
    // 0x100 is one more than a byte holds, "1:2:3:4" has one number too many after the kind, and
    // 4097 is one above the largest param that extra accepts.
    for (const char* text : {"", "0x2B", "0x2B:", "0x2B:loud", "0x100:silence", "0x15/0x100:silence",
                             "0x15/0x40/1:silence", "x:silence", "0x2B:late:1:2:3:4", "0x2B:late:-1",
                             "0x2B:late:ten", "0x2B:extra:1:0:4097", "0x03:noise:1:0:4294967295"})
        EXPECT_FALSE(sim::ParseFaultRule(text).has_value()) << text;
}

struct NumberCase {
    std::string text;
    std::optional<uint32_t> value; // with limit 255, C notation
};

TEST(NumberText, TakesDigitsFromFirstByteToLast)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, which a plain C string would end at. "5\0"s "7" is split
    // in two because "\07" would be read as a single octal escape. Blanks and signs in front are
    // listed because the strtoul family skips or accepts them, and ParseNumber must not.
    const NumberCase cases[] = {
        {"21", 21},          {"0x15", 21},          {"0", 0},         {"255", 255},
        {"256", {}},         {"", {}},              {" 5", {}},       {"\t5", {}},
        {"\n5", {}},         {"\v5", {}},           {"+5", {}},       {"-0", {}},
        {"\t-0", {}},        {"5 ", {}},             {"0x", {}},       {"5\0"s "7", {}},
        {"\0"s, {}},         {"\0"s "garbage", {}}, {"0x1\0"s, {}},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(sim::ParseNumber(c.text, 0xFF), c.value) << testing::PrintToString(c.text);
}

TEST(VersionText, ReadsDecimalMajorAndMinor)
{
    uint8_t major = 0, minor = 0;
    EXPECT_TRUE(sim::ParseVersion("2.05", major, minor));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 5);
    EXPECT_TRUE(sim::ParseVersion("255.0", major, minor));
    // 256 does not fit the byte for the major number, and 0x2 is refused here although ParseNumber
    // takes the 0x notation.
    for (const char* text : {"2", "2.", ".5", "256.1", "2.5.1", "2,5", "0x2.5"})
        EXPECT_FALSE(sim::ParseVersion(text, major, minor)) << text;
}

class SettingsFile : public ::testing::Test {
protected:
    // Must stay declared before path: members are initialised in declaration order, and path is
    // built from folder.
    const testsupport::TempFolder folder;
    const std::string path = folder.PathOf("block");
};

TEST_F(SettingsFile, KeepsEveryByte)
{
    SettingsBlock block{};
    // Gives 0xF7, 0xEE, 0xE5 and so on. As 9 is odd, no value repeats within 256 bytes, so a
    // swapped or dropped byte shows up in the comparison.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(0xF7 - 9 * i);
    ASSERT_TRUE(sim::SaveSettingsFile(path, block));
    EXPECT_EQ(sim::LoadSettingsFile(path), block);
}

TEST_F(SettingsFile, ShortOrGarbledFileIsRefused)
{
    // Nothing has been written at path yet, so this is the case of the absent file.
    EXPECT_FALSE(sim::LoadSettingsFile(path).has_value());
    // The temporary stream is closed at the end of the statement, so the text is on file before
    // the load. Opening it again below truncates it, which leaves a single value.
    std::ofstream(path) << "0x00000000\n0x00000000\nnot a number\n";
    EXPECT_FALSE(sim::LoadSettingsFile(path).has_value());
    std::ofstream(path) << "0x00000000\n";
    EXPECT_FALSE(sim::LoadSettingsFile(path).has_value());
}

} // namespace
