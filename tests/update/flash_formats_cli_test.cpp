// The same firmware in every format a toolchain writes reaches the
// repeater's flash as the same bytes; a broken, misplaced or wrongly linked
// one is refused before anything is sent.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/exit_codes.h"
#include "link/crc16_modbus.h"
#include "support/cli_run.h"
#include "support/image_encodings.h"
#include "support/temp_folder.h"
#include "support/update_support.h"

namespace {

using namespace testsupport;

// First address of the application region; data placed below it is refused, as the boot.hex case
// shows.
constexpr uint32_t kStart = 0x08004000;

class FlashFormatsTest : public CliOnDevice {
protected:
    FlashFormatsTest() : CliOnDevice(QuickDevice(sim::Firmware::Boot)) {}
    TempFolder folder_;
};

// Each update waits out the 2000 ms the new application gets to start.
TEST_F(FlashFormatsTest, EveryFormatPutsTheSameBytesIntoTheFlash)
{
    // 30001 bytes are padded to 30004 = 0x7534, so the last address is 0x08004000 + 0x7533 =
    // 0x0800B533. At 1024 bytes a block that is 29.3 blocks, hence the 30 written ones below.
    const auto image = MakeImage(30001, 8);
    const auto expected = LoadedImage(image);
    const struct {
        const char* name;
        std::vector<uint8_t> content;
        const char* format;
    } files[] = {
        {"app.bin", image, "raw binary"},
        {"app.hex", Bytes(ToIntelHex(image, kStart)), "Intel HEX"},
        {"app.s37", Bytes(ToSRecord(image, kStart)), "S-record"},
        {"app.elf", ToElf(image, kStart), "ELF"},
    };
    for (const auto& file : files) {
        // A finished update leaves the application running, so the model is put back into its boot
        // firmware before the next file.
        device.WithModel([](sim::RepeaterModel& model) { model.SetRunning(sim::Firmware::Boot); });

        const auto run = Run({"flash", folder_.Write(file.name, file.content)}, true);

        ASSERT_EQ(run.exit, kExitOk) << file.name << '\n' << run.err;
        char crc[8];
        // The CRC covers the padded image, not the bytes as built. Its six characters and the
        // terminator fit the buffer of 8.
        std::snprintf(crc, sizeof crc, "0x%04X", unsigned{Crc16ModbusLong(expected.size(), expected.data())});
        const std::string summary =
            std::string("Image: ") + file.format + ", 30004 bytes for flash 0x08004000-0x0800B533, CRC " + crc;
        EXPECT_NE(run.err.find(summary), std::string::npos) << run.err;
        const auto result = nlohmann::json::parse(run.out);
        EXPECT_EQ(result["image"]["length"], 30004) << file.name;
        EXPECT_EQ(result["image"]["firstAddress"], kStart) << file.name;
        device.WithModel([&](sim::RepeaterModel& model) {
            EXPECT_EQ(model.LastFinishedImageLength(), 30004u) << file.name;
            EXPECT_EQ(model.WrittenBlockAddresses().size(), 30u) << file.name;
            // Reads past the image's end, so bytes 30004 to 39999 have to read as 0xFF.
            EXPECT_EQ(model.FlashImage(40000), [&] {
                auto flash = expected;
                flash.resize(40000, 0xFF);
                return flash;
            }()) << file.name;
        });
    }
}

TEST_F(FlashFormatsTest, AWrongImageOfAnyFormatSendsNothing)
{
    const auto image = MakeImage(20000, 2);
    auto bootLinked = image;
    // The little-endian word at offset 4 becomes 0x08000101: a Thumb handler at 0x08000100, below
    // the application region.
    bootLinked[7] = 0x08, bootLinked[6] = 0x00, bootLinked[5] = 0x01, bootLinked[4] = 0x01;
    std::string badChecksum = ToSRecord(image, kStart);
    // After the line break come S3, two count digits and the address, so offset 12 is the seventh
    // of its eight digits. Flipping the low bit turns the 0 of 0x08004000 into 1, still a hex
    // digit, so the record stays readable and only its checksum is off.
    badChecksum[badChecksum.find("\r\nS3") + 12] ^= 1;
    auto x86 = ToElf(image, kStart);
    // Byte 18 of an ELF header is the low byte of e_machine; 3 stands for x86, while ARM is 40.
    x86[18] = 3;
    // In overlap.elf the second segment, header 1 counted from 0, puts 4 bytes at 0x08004000 + 16
    // = 0x08004010, inside the first. The boot-linked image comes both as raw binary and as ELF,
    // since the reset handler is checked in either.
    const struct {
        const char* name;
        std::vector<uint8_t> content;
        const char* says;
    } cases[] = {
        {"boot.hex", Bytes(ToIntelHex(image, 0x08000000)),
         "boot.hex (Intel HEX) puts data at 0x08000000 (line 2), outside the application region "
         "0x08004000-0x0803E7FF. Link the application for 0x08004000"},
        {"app.srec", Bytes(badChecksum), "(S-record) cannot be read: line 2: the record's checksum does not match"},
        {"x86.elf", x86, "(ELF) cannot be read: not a 32-bit little-endian ARM ELF file"},
        {"overlap.elf", ToElf({{1, kStart, image, 0}, {1, kStart + 16, {1, 2, 3, 4}, 0}}),
         "program header 1: this address is given data twice (overlapping records or segments) (0x08004010)"},
        {"boot.bin", bootLinked, "the reset handler (the vector table's second word, 0x08000101)"},
        {"boot-linked.elf", ToElf(bootLinked, kStart), "(ELF): the reset handler"},
        {"flash-at-0.bin",
         [&] {
             auto raw = image;
             // The first word becomes 0x08004000, a flash address where a stack pointer into RAM
             // belongs.
             raw[0] = 0x00, raw[1] = 0x40, raw[2] = 0x00, raw[3] = 0x08;
             return raw;
         }(),
         "is not a raw application binary (its first word is no stack pointer in RAM) nor an Intel HEX"},
    };
    for (const auto& c : cases) {
        const auto run = Run({"flash", folder_.Write(c.name, c.content)});
        EXPECT_EQ(run.exit, kExitUsage) << c.name;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Nothing was sent."), std::string::npos) << run.err;
    }
    EXPECT_TRUE(device.ReceivedFrames().empty());
}

// Uses RunCli without the device fixture, so the command has to work from the file alone.
TEST(ImageInfoCommand, ShowsWhatAFlashWouldWriteWithoutAPort)
{
    TempFolder folder;
    // 20000 is a multiple of 4, so no padding comes in and the CRC of the bytes as built can be
    // compared directly.
    const auto image = MakeImage(20000, 3);
    const std::string path = folder.Write("app.elf", ToElf(image, kStart));
    char crc[8];
    std::snprintf(crc, sizeof crc, "0x%04X", unsigned{Crc16ModbusLong(image.size(), image.data())});

    const auto text = RunCli({"image-info", path});
    const auto json = RunCli({"--json", "image-info", path});

    ASSERT_EQ(text.exit, kExitOk) << text.err;
    EXPECT_EQ(text.out, "File:   " + path +
                            "\nFormat: ELF\nSize:   20000 bytes\nFlash:  0x08004000-0x08008E1F\nCRC:    " + crc +
                            " (CRC-16/MODBUS of the image, which the repeater checks after writing)\n");
    ASSERT_EQ(json.exit, kExitOk) << json.err;
    const auto result = nlohmann::json::parse(json.out);
    EXPECT_EQ(result["ok"], true);
    EXPECT_EQ(result["format"], "elf");
    EXPECT_EQ(result["length"], 20000);
    EXPECT_EQ(result["firstAddress"], kStart);
    // The last address is inclusive: 0x08004000 + 19999 = 0x08008E1F, as in the text output.
    EXPECT_EQ(result["lastAddress"], kStart + 19999);
    // JSON carries the CRC as a number, the text output as four hex digits.
    EXPECT_EQ(result["crc"], Crc16ModbusLong(image.size(), image.data()));
}

// With --json the reason goes out twice, as an error object on stdout and as plain words on
// stderr.
TEST(ImageInfoCommand, ARefusedImageSaysWhy)
{
    TempFolder folder;
    const std::string path = folder.Write("boot.hex", Bytes(ToIntelHex(MakeImage(20000), 0x08000000)));

    const auto run = RunCli({"--json", "image-info", path});

    EXPECT_EQ(run.exit, kExitUsage);
    const auto result = nlohmann::json::parse(run.out);
    EXPECT_EQ(result["ok"], false);
    EXPECT_EQ(result["error"]["kind"], "image");
    EXPECT_EQ(result["imageLoadCode"], 7);
    EXPECT_NE(run.err.find("Link the application for 0x08004000"), std::string::npos) << run.err;
}

} // namespace
