#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crc16_modbus.h"
#include "frame.h"

TEST(Crc16Modbus, MatchesTheCheckValues)
{
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t crc;
    };
    const std::string check = "123456789";
    const Case cases[] = {
        {{check.begin(), check.end()}, 0x4B37},
        {{0x01, 0x2B}, 0x3F40},
        {{}, 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Crc16Modbus(static_cast<uint16_t>(c.bytes.size()), c.bytes.data()), c.crc);
}

TEST(Frame, PutsTheCrcLowByteFirstAndChecksIt)
{
    uint8_t frame[8];
    ASSERT_EQ(BuildFrame(frame, 0x2B, nullptr, 0), 4);
    EXPECT_EQ(std::vector<uint8_t>(frame, frame + 4), (std::vector<uint8_t>{0x01, 0x2B, 0x40, 0x3F}));
    EXPECT_TRUE(FrameCrcMatches(frame, 4));
    frame[3] ^= 1;
    EXPECT_FALSE(FrameCrcMatches(frame, 4));
}
