// The Windows port-list rule ("COM" + number, fallback COM1..COM255); built
// for Windows as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/port_discovery.h"

TEST(WindowsPortRule, NumbersFollowTheValueDataInEnumerationOrder)
{
    struct Case {
        std::vector<std::string> data;
        std::vector<uint32_t> numbers;
    };
    const Case cases[] = {
        {{"COM1", "COM12", "COM3"}, {1, 12, 3}},
        {{"COM5", "COM5"}, {5, 5}},
        {{"XCOM7"}, {0}},          // the number is read from the fourth character on
        {{"LPT1", "COM2"}, {2}},   // values without COM are skipped
        {{"COM"}, {0}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortNumbersFromValueData(c.data), c.numbers);
}

TEST(WindowsPortRule, NamesFallBackToCom1ToCom255)
{
    EXPECT_EQ(PortNamesFromNumbers({1, 12, 3}), (std::vector<std::string>{"COM1", "COM12", "COM3"}));
    EXPECT_EQ(PortNamesFromNumbers({0}), (std::vector<std::string>{"COM0"}));
    const std::vector<std::string> fallback = PortNamesFromNumbers({});
    ASSERT_EQ(fallback.size(), 255u);
    EXPECT_EQ(fallback.front(), "COM1");
    EXPECT_EQ(fallback.back(), "COM255");
}

TEST(WindowsPortRule, AtMost255NumbersAreKept)
{
    const std::vector<std::string> many(300, "COM4");
    EXPECT_EQ(PortNumbersFromValueData(many).size(), 255u);
}
