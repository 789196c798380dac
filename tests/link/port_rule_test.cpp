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
    // Duplicates stay and the order is kept. "COM12" read from its fourth character gives "12", so
    // 12. "XCOM7" contains COM and is not skipped, but its fourth character starts "M7", which is
    // no number and gives 0, as does the empty rest of "COM".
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
    // A list holding only 0 is not empty, so it gives COM0 and not the fallback names.
    EXPECT_EQ(PortNamesFromNumbers({0}), (std::vector<std::string>{"COM0"}));
    const std::vector<std::string> fallback = PortNamesFromNumbers({});
    ASSERT_EQ(fallback.size(), 255u);
    EXPECT_EQ(fallback.front(), "COM1");
    EXPECT_EQ(fallback.back(), "COM255");
}

TEST(WindowsPortRule, AtMost255NumbersAreKept)
{
    // 300 equal values show that the limit counts entries, not distinct ports.
    const std::vector<std::string> many(300, "COM4");
    EXPECT_EQ(PortNumbersFromValueData(many).size(), 255u);
}

TEST(WindowsPortRule, DescriptionsComeFromTheFriendlyNameAndTheInstanceId)
{
    struct Case {
        const char* friendlyName;
        const char* instanceId;
        const char* description;
        const char* serialNumber;
    };
    // A closing "(COMn)" is cut from the name, but "Odd (COM7" lacks its bracket and stays whole.
    // For FTDIBUS the serial number is the third part joined by plus signs, less its last
    // character: A10K3JQBA gives A10K3JQB. For USB it is the last part of the id, unless that
    // contains "&", as in 5&2E5B6B9A&0&2. The ACPI id and ids without such a part give an empty
    // one.
    const Case cases[] = {
        {"USB Serial Port (COM5)", "FTDIBUS\\VID_0403+PID_6001+A10K3JQBA\\0000", "USB Serial Port", "A10K3JQB"},
        {"USB-SERIAL CH340 (COM3)", "USB\\VID_1A86&PID_7523\\5&2E5B6B9A&0&2", "USB-SERIAL CH340", ""},
        {"Silicon Labs CP210x USB to UART Bridge (COM12)", "USB\\VID_10C4&PID_EA60\\0001",
         "Silicon Labs CP210x USB to UART Bridge", "0001"},
        {"Communications Port (COM1)", "ACPI\\PNP0501\\0", "Communications Port", ""},
        {"Port without a number", "USB\\VID_0403&PID_6015\\DK0AB1CD", "Port without a number", "DK0AB1CD"},
        {"", "", "", ""},
        {"Odd (COM7", "USB\\VID_0403", "Odd (COM7", ""},
        {"Odd", "FTDIBUS\\VID_0403+PID_6001\\0000", "Odd", ""},
    };
    for (const Case& c : cases) {
        const PortDescription adapter = PortDescriptionFromDevice(c.friendlyName, c.instanceId);
        EXPECT_EQ(adapter.description, c.description) << c.instanceId;
        EXPECT_EQ(adapter.serialNumber, c.serialNumber) << c.instanceId;
        EXPECT_EQ(adapter.byIdName, "") << c.instanceId;
    }
}
