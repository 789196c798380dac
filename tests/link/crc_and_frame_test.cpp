/*
 * Checks the CRC routines and the frame builder on top of them against fixed values. The
 * 16-bit-count routine is pinned by known results, and the long one is then compared with it and
 * tested on lengths the first cannot take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/crc16_modbus.h"
#include "link/frame.h"

TEST(Crc16Modbus, MatchesTheCheckValues)
{
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t crc;
    };
    const std::string check = "123456789";
    // For 01 2B the CRC 0x3F40 goes on the line as 40 3F, as the frame test below expects. No
    // bytes at all leave the start value 0xFFFF.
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

namespace {

// i * 7 alone repeats every 256 bytes. Adding i >> 8 makes neighbouring 256-byte stretches differ,
// so a skipped or repeated stretch does not go unnoticed.
std::vector<uint8_t> Pattern(size_t length)
{
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    return bytes;
}

} // namespace

// A message followed by its own CRC, low byte first, checks to 0; that tests
// whole images beyond a 16-bit count without a second CRC routine.
TEST(Crc16ModbusLong, CoversWholeImagesBeyondSixtyFourKilobytes)
{
    const std::vector<uint8_t> shortOne = Pattern(16385);
    EXPECT_EQ(Crc16ModbusLong(shortOne.size(), shortOne.data()), Crc16Modbus(16385, shortOne.data()));
    // Cut to 16 bits, 65536 would become 0 and 65537 would become 1, so both expose a count that
    // is too narrow.
    for (size_t length : {65536u, 65537u, 239616u}) {
        std::vector<uint8_t> bytes = Pattern(length);
        const uint16_t crc = Crc16ModbusLong(length, bytes.data());
        bytes.push_back(static_cast<uint8_t>(crc));
        bytes.push_back(static_cast<uint8_t>(crc >> 8));
        EXPECT_EQ(Crc16ModbusLong(bytes.size(), bytes.data()), 0) << length;
        bytes[length / 2] ^= 0x01;
        EXPECT_NE(Crc16ModbusLong(bytes.size(), bytes.data()), 0) << length;
    }
}
