// An exception nobody expected ends the run as a failure of kind "system",
// never as an abort with the exit status of "no answer" and no JSON.
#include <filesystem>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "cli/stray_failure.h"

namespace {

struct StrayCase {
    const char* name;
    std::function<int()> run;
    const char* said; // in the message
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const StrayCase& c, std::ostream* out)
{
    *out << c.name;
}

// Three kinds of throw: an exception that carries its own text, one whose only text is its what(),
// and an int, which is no std::exception and so has no what() to report.
const StrayCase kStrayCases[] = {
    {"fileSystemError",
     []() -> int {
         // what() surrounds this text with words of the library and the error code's message, so
         // the case looks for the text as a part only.
         throw std::filesystem::filesystem_error("Cannot convert character sequence",
                                                 std::make_error_code(std::errc::illegal_byte_sequence));
     },
     "Cannot convert character sequence"},
    {"outOfMemory", []() -> int { throw std::bad_alloc(); }, "bad_alloc"},
    {"notAnException", []() -> int { throw 42; }, "an unknown exception"},
};

class StrayFailure : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayFailure, EndsAsASystemFailureWithItsJson)
{
    std::ostringstream out;
    std::ostringstream err;

    const int status = orvalenctl::RunCatchingStrays(true, out, err, GetParam().run);

    EXPECT_EQ(status, kExitSystem);
    EXPECT_NE(err.str().find(GetParam().said), std::string::npos) << err.str();
    // With exceptions turned off, unreadable output parses to a discarded value, so the check
    // below fails and shows the output instead of throwing.
    const nlohmann::json object = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_TRUE(object.is_object()) << out.str();
    EXPECT_EQ(object["ok"], false);
    EXPECT_EQ(object["exitCode"], kExitSystem);
    EXPECT_EQ(object["error"]["kind"], "system");
}

INSTANTIATE_TEST_SUITE_P(Thrown, StrayFailure, ::testing::ValuesIn(kStrayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameterized suite is registered as Thrown/StrayFailure, so this plain suite of the same
// name does not clash with it.
TEST(StrayFailure, ARunThatEndsByItselfKeepsItsStatusAndWords)
{
    std::ostringstream out;
    std::ostringstream err;

    // The status is a failure that was returned, not thrown, so it passes through and nothing is
    // added to either stream.
    EXPECT_EQ(orvalenctl::RunCatchingStrays(true, out, err, [] { return kExitNoAnswer; }), kExitNoAnswer);
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(err.str().empty());
}

TEST(StrayFailure, WithoutJsonOnlyTheWordsAreWritten)
{
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(orvalenctl::RunCatchingStrays(false, out, err, []() -> int { throw std::bad_alloc(); }), kExitSystem);
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("unexpected failure"), std::string::npos);
}

} // namespace
