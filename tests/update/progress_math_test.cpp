#include <gtest/gtest.h>

#include "crc16_modbus.h"
#include "image_checksum.h"
#include "update_progress.h"
#include "update_test_support.h"

namespace {

struct PercentCase {
    uint32_t range;
    uint32_t position;
    int percent;
};

TEST(FlashPercentTest, TakesTheRatioInSinglePrecision)
{
    const PercentCase cases[] = {
        {16388, 0, 0},      {16388, 1024, 6},    {16388, 16384, 99}, {16388, 16388, 100},
        {25600, 1024, 3},   {25600, 16384, 63},  // exact in decimal, one less in single precision
        {239616, 1024, 0},  {239616, 239616, 100}, {16388, 20000, 100}, {16388, 0xFFFFFFFF, 100},
        {100, 50, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlashPercent(c.position, c.range), c.percent) << c.position << " of " << c.range;
}

// Bit by bit, straight from the polynomial: an oracle that shares nothing
// with the table routine.
uint16_t ReferenceCrc(const uint8_t* bytes, size_t length)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

TEST(ImageCrcTest, CoversImagesLongerThanASixteenBitCount)
{
    const auto bytes = update_test::MakeImage(239616, 3);
    for (uint32_t length : {0u, 2u, 9u, 65534u, 65535u, 65536u, 65537u, 131068u, 131069u, 131070u, 196609u, 239616u})
        EXPECT_EQ(ImageCrc(bytes.data(), length), ReferenceCrc(bytes.data(), length)) << length << " bytes";
}

TEST(ImageCrcTest, AgreesWithTheFrameRoutine)
{
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(ImageCrc(check, sizeof check), 0x4B37);
    EXPECT_EQ(ImageCrc(check, sizeof check), Crc16Modbus(sizeof check, check));
}

} // namespace
