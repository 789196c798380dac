/*
 * Checks that Intel HEX, S-record and ELF files are placed into the image buffer exactly as a raw
 * file would be, and that broken ones are refused with the place and the reason. Helpers build a
 * good file from one shared image, and a small change then breaks it in a single respect. The
 * broken-file and vector-table tests call PlaceImageFile on a buffer of their own, filled with
 * 0xFF. The format tests go through LoadFirmwareImage with a real file and the global buffer, so
 * they also cover recognising the format from the content.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/flash_commands.h"
#include "support/image_encodings.h"
#include "support/temp_folder.h"
#include "support/update_support.h"
#include "update/image_file.h"
#include "update/image_place.h"
#include "update/image_summary.h"

namespace {

using testsupport::Bytes;
using testsupport::ElfSegment;
using testsupport::ElfShape;
using testsupport::HexDataRecords;
using testsupport::HexRecord;
using testsupport::MakeImage;
using testsupport::SRecordLine;
using testsupport::ToElf;
using testsupport::ToIntelHex;
using testsupport::ToSRecord;

constexpr uint32_t kStart = kFlashApplicationStart;
constexpr uint32_t kBootStart = 0x08000000;
// One past the last address an image may occupy, so a byte at this very address is already
// outside.
constexpr uint32_t kRegionEnd = kFlashApplicationStart + kImageLengthMax;

// Built once and shared by the cases. Callers that alter it work on a copy, so one case cannot
// disturb another.
const std::vector<uint8_t>& Image()
{
    static const std::vector<uint8_t> image = MakeImage(20000, 5);
    return image;
}

// Stores the word in little-endian order at offset `at`, which must leave room for four bytes.
// Offset 0 is the stack pointer and offset 4 the reset handler.
std::vector<uint8_t> WithWord(std::vector<uint8_t> image, size_t at, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<uint8_t>(word >> (8 * i));
    return image;
}

std::vector<uint8_t> Joined(const std::vector<std::string>& lines)
{
    std::string file;
    for (const auto& line : lines)
        file += line + "\n";
    return Bytes(file);
}

// The image's records (line 1 the 04 record, data from line 2 on), with
// `change` applied, and the end record unless it is dropped.
std::vector<uint8_t> Hex(const std::function<void(std::vector<std::string>&)>& change, bool end = true)
{
    auto lines = HexDataRecords(Image(), kStart);
    change(lines);
    if (end)
        lines.push_back(HexRecord(0x01, 0, {}));
    return Joined(lines);
}

// The new digit always differs from the old one and is still a hex digit, so the line can fail on
// its checksum but not on a bad character.
std::string WithLastDigitChanged(std::string line)
{
    line.back() = line.back() == '0' ? '1' : '0';
    return line;
}

std::vector<uint8_t> SRecord(const std::function<void(std::vector<std::string>&)>& change, bool end = true)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < Image().size(); at += 32)
        lines.push_back(SRecordLine(3, kStart + static_cast<uint32_t>(at),
                                    std::vector<uint8_t>(Image().begin() + at, Image().begin() + at + 32)));
    change(lines);
    if (end)
        lines.push_back(SRecordLine(7, kStart + 0x101, {}));
    return Joined(lines);
}

// Overwrites the program header count, stored at bytes 44 and 45 of a 32-bit ELF header, low byte
// first. A count of 4000 at 32 bytes each asks for 128000 bytes of headers, far more than a file
// built around 20000 bytes of image has.
std::vector<uint8_t> ElfWithPhnum(uint16_t count)
{
    auto file = ToElf(Image(), kStart);
    file[44] = static_cast<uint8_t>(count);
    file[45] = static_cast<uint8_t>(count >> 8);
    return file;
}

// A broken file with the code and the exact fault place expected for it. The format is handed to
// PlaceImageFile directly, so recognising it plays no part in these cases.
struct PlaceCase {
    const char* name;
    ImageFormat format;
    std::vector<uint8_t> file;
    ImageLoadCode code;
    ImageFaultPlace fault;
};

void PrintTo(const PlaceCase& c, std::ostream* out)
{
    *out << c.name;
}

ImageFaultPlace AtLine(ImageFault fault, uint32_t line)
{
    return {fault, line, false, 0};
}

// A fault at a known target address. `where` is the line in a text format, but the segment's
// index, counted from 0, in an ELF file.
ImageFaultPlace AtAddress(ImageFault fault, uint32_t where, uint32_t address)
{
    return {fault, where, true, address};
}

const uint32_t kHexEndLine = 1 + 20000 / 16 + 1;

std::vector<PlaceCase> BrokenFiles()
{
    using F = ImageFault;
    // Each HEX case aims at one check. The extra "00" goes in before the checksum and adds nothing
    // to the sum, so the checksum still fits and the length is what is wrong. The two cut records
    // keep 21 and 22 characters: after the colon that is ten whole bytes in one case, and ten
    // bytes and a half in the other.
    const auto hex = ImageFormat::IntelHex;
    // In "S30208F5" the checksum is right, as 02 + 08 is 0A and its complement F5. The count of 2
    // is the fault: it covers one address byte and the checksum, whereas an S3 record needs four
    // address bytes.
    const auto srec = ImageFormat::SRecord;
    // The three ElfShape numbers are the class (1 for 32 bits, 2 for 64), the byte order (1
    // little, 2 big) and the machine, where 40 is ARM. Each of the three shape cases changes one
    // of them from the accepted 1, 1, 40.
    const auto elf = ImageFormat::Elf;
    return {
        {"HexChecksumWrong", hex, Hex([](auto& l) { l[2] = WithLastDigitChanged(l[2]); }), ImageBadFormat,
         AtLine(F::BadChecksum, 3)},
        {"HexNoHexDigit", hex, Hex([](auto& l) { l[1][12] = 'G'; }), ImageBadFormat, AtLine(F::BadCharacter, 2)},
        {"HexLineWithoutColon", hex, Hex([](auto& l) { l[1] = "x" + l[1]; }), ImageBadFormat,
         AtLine(F::BadCharacter, 2)},
        {"HexCutInsideARecord", hex, Hex([](auto& l) { l.resize(5), l[4].resize(21); }, false), ImageBadFormat,
         AtLine(F::Truncated, 5)},
        {"HexCutInsideADigitPair", hex, Hex([](auto& l) { l.resize(5), l[4].resize(22); }, false), ImageBadFormat,
         AtLine(F::Truncated, 5)},
        {"HexWithoutEndRecord", hex, Hex([](auto&) {}, false), ImageBadFormat, AtLine(F::Truncated, kHexEndLine)},
        {"HexUnknownRecordType", hex, Hex([](auto& l) { l.insert(l.begin() + 1, HexRecord(0x06, 0, {})); }),
         ImageBadFormat, AtLine(F::UnknownRecordType, 2)},
        {"HexMoreBytesThanItsLength", hex, Hex([](auto& l) { l[1].insert(l[1].size() - 2, "00"); }), ImageBadFormat,
         AtLine(F::BadRecordLength, 2)},
        {"HexAddressRecordOfOneByte", hex, Hex([](auto& l) { l[0] = HexRecord(0x04, 0, {0x08}); }), ImageBadFormat,
         AtLine(F::BadRecordLength, 1)},
        {"HexSameRecordTwice", hex, Hex([](auto& l) { l.push_back(l[1]); }), ImageBadFormat,
         AtAddress(F::Overlap, kHexEndLine, kStart)},
        {"HexLinkedForTheBootFirmware", hex, Joined([] {
             auto lines = HexDataRecords(Image(), kBootStart);
             lines.push_back(HexRecord(0x01, 0, {}));
             return lines;
         }()),
         ImageMisplaced, AtAddress(F::OutsideRegion, 2, kBootStart)},
        {"HexRunningPastTheRegion", hex, Hex([](auto& l) {
             // Sixteen bytes starting eight before the end: the first half fits, so the address
             // reported is that of the first byte outside, not of the record. An address record
             // comes first, which puts the data one line after kHexEndLine.
             const auto past = HexDataRecords(std::vector<uint8_t>(16, 0), kRegionEnd - 8);
             l.insert(l.end(), past.begin(), past.end());
         }),
         ImageMisplaced, AtAddress(F::OutsideRegion, kHexEndLine + 1, kRegionEnd)},
        {"HexSegmentAddressBelowFlash", hex, Hex([](auto& l) {
             l.insert(l.begin(), {HexRecord(0x02, 0, {0x10, 0x00}), HexRecord(0x00, 0, {1, 2, 3, 4})});
         }),
         ImageMisplaced, AtAddress(F::OutsideRegion, 2, 0x00010000)},
        {"HexOnlyAnEndRecord", hex, Joined({HexRecord(0x01, 0, {})}), ImageBadFormat, AtLine(F::NoData, 0)},
        {"SRecordChecksumWrong", srec, SRecord([](auto& l) { l[1] = WithLastDigitChanged(l[1]); }), ImageBadFormat,
         AtLine(F::BadChecksum, 2)},
        {"SRecordReservedS4", srec, SRecord([](auto& l) { l[3][1] = '4'; }), ImageBadFormat,
         AtLine(F::UnknownRecordType, 4)},
        {"SRecordWithoutTermination", srec, SRecord([](auto&) {}, false), ImageBadFormat,
         AtLine(F::Truncated, 20000 / 32 + 1)},
        {"SRecordCutInsideARecord", srec, SRecord([](auto& l) { l.resize(3), l[2].resize(30); }, false), ImageBadFormat,
         AtLine(F::Truncated, 3)},
        {"SRecordLengthTooShortForItsAddress", srec, SRecord([](auto& l) { l[0] = "S30208F5"; }), ImageBadFormat,
         AtLine(F::BadRecordLength, 1)},
        {"SRecordSameRecordTwice", srec, SRecord([](auto& l) { l.push_back(l[0]); }), ImageBadFormat,
         AtAddress(F::Overlap, 20000 / 32 + 1, kStart)},
        {"SRecordS2BelowFlash", srec, SRecord([](auto& l) {
             // An S2 record has a three-byte address, too short to reach the flash; it must be
             // taken as it stands and refused, not moved into the region.
             l.insert(l.begin(), SRecordLine(2, 0x4000, {1, 2}));
         }),
         ImageMisplaced, AtAddress(F::OutsideRegion, 1, 0x4000)},
        {"ElfFor64Bits", elf, ToElf({{1, kStart, Image(), 0}}, ElfShape{2, 1, 40}), ImageBadFormat,
         AtLine(F::NotArmElf, 0)},
        {"ElfBigEndian", elf, ToElf({{1, kStart, Image(), 0}}, ElfShape{1, 2, 40}), ImageBadFormat,
         AtLine(F::NotArmElf, 0)},
        {"ElfForAnotherMachine", elf, ToElf({{1, kStart, Image(), 0}}, ElfShape{1, 1, 3}), ImageBadFormat,
         AtLine(F::NotArmElf, 0)},
        {"ElfHeaderCut", elf,
         [] {
             // A 32-bit ELF header is 52 bytes long, so 40 bytes end inside it, before any segment
             // can be looked at.
             auto file = ToElf(Image(), kStart);
             file.resize(40);
             return file;
         }(),
         ImageBadFormat, AtLine(F::Truncated, 0)},
        {"ElfProgramHeadersPastTheEnd", elf, ElfWithPhnum(4000), ImageBadFormat, AtLine(F::BadElfHeader, 0)},
        {"ElfCutInsideASegment", elf,
         [] {
             // Dropping a single byte already leaves the segment shorter than its header says; the
             // fault names the segment's start address, not the missing byte's.
             auto file = ToElf(Image(), kStart);
             file.resize(file.size() - 1);
             return file;
         }(),
         ImageBadFormat, AtAddress(F::Truncated, 0, kStart)},
        {"ElfLinkedForTheBootFirmware", elf, ToElf(Image(), kBootStart), ImageMisplaced,
         AtAddress(F::OutsideRegion, 0, kBootStart)},
        {"ElfSegmentsOverlapping", elf, ToElf({{1, kStart, Image(), 0}, {1, kStart + 0x100, {1, 2, 3, 4}, 0}}),
         ImageBadFormat, AtAddress(F::Overlap, 1, kStart + 0x100)},
        {"ElfWithoutLoadableBytes", elf, ToElf({{1, kStart, {}, 4096}}), ImageBadFormat, AtLine(F::NoData, 0)},
    };
}

class BrokenImageFileTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(BrokenImageFileTest, IsRefusedNamingWhereAndWhy)
{
    const auto& c = GetParam();
    std::vector<uint8_t> buffer(kImageBufferSize, 0xFF);
    const ImageLoadResult result = PlaceImageFile(c.format, c.file, buffer);

    EXPECT_EQ(result.code, c.code);
    // Compares kind, place and address together; the message spells them out because the struct
    // alone would be hard to read in a failure.
    EXPECT_EQ(result.fault, c.fault) << "fault " << static_cast<int>(result.fault.fault) << " at " << result.fault.where
                                     << ", address " << std::hex << result.fault.address;
    EXPECT_EQ(result.paddedLength, 0u);
    EXPECT_EQ(result.format, c.format);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenImageFileTest, ::testing::ValuesIn(BrokenFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// Images that place well but must not be written: the vector table's checks.
struct VectorCase {
    const char* name;
    std::vector<uint8_t> image;
    uint32_t address;
    ImageLoadCode code;
};

void PrintTo(const VectorCase& c, std::ostream* out)
{
    *out << c.name;
}

// Kept apart from the broken files since these are well-formed in each format.
// ResetHandlerPastTheImage points at offset 20000 once the Thumb bit is taken off, the first byte
// past the end. The last case puts the image 16 bytes above the region's start, so the first word
// there is still 0xFFFFFFFF from the buffer's fill, which is no address in RAM.
std::vector<VectorCase> VectorCases()
{
    return {
        {"SmallestImage", MakeImage(16385), kStart, ImageOk},
        {"ExactlyTheMinimumBlock", MakeImage(16384), kStart, ImageTooSmall},
        {"LargestImageToTheRegionEnd", MakeImage(kImageLengthMax), kStart, ImageOk},
        {"ResetHandlerInTheBootFirmware", WithWord(Image(), 4, kBootStart + 0x101), kStart, ImageBadResetHandler},
        {"ResetHandlerWithoutThumbBit", WithWord(Image(), 4, kStart + 0x100), kStart, ImageBadResetHandler},
        {"ResetHandlerPastTheImage", WithWord(Image(), 4, kStart + 20000 + 1), kStart, ImageBadResetHandler},
        {"ResetHandlerOnTheLastByte", WithWord(Image(), 4, kStart + 19999), kStart, ImageOk},
        {"NoStackPointerAtTheRegionStart", Image(), kStart + 16, ImageBadFormat},
    };
}

class ImageVectorTableTest : public ::testing::TestWithParam<VectorCase> {};

TEST_P(ImageVectorTableTest, IsCheckedInEveryFormat)
{
    const auto& c = GetParam();
    // The same bytes are encoded three ways and must give the same code, so the vector checks
    // cannot depend on how the image arrived.
    const std::vector<std::pair<ImageFormat, std::vector<uint8_t>>> files = {
        {ImageFormat::IntelHex, Bytes(ToIntelHex(c.image, c.address))},
        {ImageFormat::SRecord, Bytes(ToSRecord(c.image, c.address))},
        {ImageFormat::Elf, ToElf(c.image, c.address)},
    };
    for (const auto& [format, file] : files) {
        std::vector<uint8_t> buffer(kImageBufferSize, 0xFF);
        const ImageLoadResult result = PlaceImageFile(format, file, buffer);
        EXPECT_EQ(result.code, c.code) << "format " << static_cast<int>(format);
        // Of these refusals, a bad reset handler is the one that names a fault; for a wrong size
        // or stack pointer the code alone says it.
        EXPECT_EQ(result.fault.fault,
                  c.code == ImageBadResetHandler ? ImageFault::ResetHandlerOutside : ImageFault::None);
    }
}

INSTANTIATE_TEST_SUITE_P(Images, ImageVectorTableTest, ::testing::ValuesIn(VectorCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same image from every format a toolchain writes: the same buffer and
// length as the raw file, whatever the file is called.
class ImageFileFormatTest : public ::testing::Test {
protected:
    ImageLoadResult Load(const std::string& name, const std::vector<uint8_t>& content)
    {
        // Without this, bytes left by one format could satisfy the comparison for the next.
        ClearImageBuffer();
        return LoadFirmwareImage(folder_.Write(name, content));
    }
    testsupport::TempFolder folder_;
};

TEST_F(ImageFileFormatTest, EveryFormatGivesTheRawImage)
{
    const auto image = MakeImage(30001, 9);
    const auto raw = testsupport::LoadedImage(image);
    auto hexCrLf = ToIntelHex(image, kStart, 32);
    // Inserting the carriage return moves the newline one place on, to at + 1. Stepping by two
    // passes both characters; a smaller step would find the same newline again and never finish.
    for (size_t at = 0; (at = hexCrLf.find('\n', at)) != std::string::npos; at += 2)
        hexCrLf.insert(at, "\r");
    // The names are deliberately misleading or bare in two entries, so the format has to come from
    // the content. In the last file the second segment holds just the image's final byte, followed
    // by memory without file data. The empty segment in RAM and the one of type 4 have addresses
    // outside the region and must be skipped, not reported as misplaced.
    const struct {
        const char* name;
        std::vector<uint8_t> content;
        ImageFormat format;
    } files[] = {
        {"app.bin", image, ImageFormat::Raw},
        {"app.hex", Bytes(ToIntelHex(image, kStart)), ImageFormat::IntelHex},
        {"app.bin.txt", Bytes(hexCrLf), ImageFormat::IntelHex},
        {"app.srec", Bytes(ToSRecord(image, kStart)), ImageFormat::SRecord},
        {"app.elf", ToElf(image, kStart), ImageFormat::Elf},
        {"firmware",
         ToElf({{1, kStart, std::vector<uint8_t>(image.begin(), image.begin() + 30000), 0},
                {1, kStart + 30000, std::vector<uint8_t>(image.begin() + 30000, image.end()), 2048},
                {1, 0x20000000, {}, 8192},
                {4, 0, {1, 2, 3, 4}, 0}}),
         ImageFormat::Elf},
    };
    for (const auto& file : files) {
        const auto result = Load(file.name, file.content);
        ASSERT_EQ(result.code, ImageOk) << file.name;
        EXPECT_EQ(result.format, file.format) << file.name;
        EXPECT_EQ(result.paddedLength, raw.size()) << file.name;
        EXPECT_TRUE(std::equal(raw.begin(), raw.end(), g_imageBuffer.begin())) << file.name;
        const auto summary = SummarizeImage(result.format, {g_imageBuffer.data(), result.paddedLength});
        EXPECT_EQ(summary.firstAddress, kStart);
        // 30001 bytes are padded to 30004, so the last address is 30003 above the first: it counts
        // the padding and is inclusive.
        EXPECT_EQ(summary.lastAddress, kStart + 30003);
    }
}

TEST_F(ImageFileFormatTest, GapsBetweenRecordsAreErasedFlash)
{
    const auto image = MakeImage(40000, 3);
    // Only the first 8192 bytes and those from 20000 on get records. The second list begins with
    // its own address record, so the jump needs nothing more, and the length of 40000 follows from
    // the last address, not from the number of bytes given.
    auto lines = HexDataRecords(std::vector<uint8_t>(image.begin(), image.begin() + 8192), kStart);
    const auto tail = HexDataRecords(std::vector<uint8_t>(image.begin() + 20000, image.end()), kStart + 20000);
    lines.insert(lines.end(), tail.begin(), tail.end());
    lines.push_back(HexRecord(0x01, 0, {}));

    const auto result = Load("gap.hex", Joined(lines));

    ASSERT_EQ(result.code, ImageOk);
    EXPECT_EQ(result.paddedLength, 40000u);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 8192, g_imageBuffer.begin()));
    EXPECT_TRUE(
        std::all_of(g_imageBuffer.begin() + 8192, g_imageBuffer.begin() + 20000, [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::equal(image.begin() + 20000, image.end(), g_imageBuffer.begin() + 20000));
}

// A HEX file is nearly three times its image: the raw length limit is the
// image's, not the file's.
TEST_F(ImageFileFormatTest, AHexFileLargerThanAnyRawImageLoads)
{
    const auto image = MakeImage(kImageLengthMax, 2);
    // Short records make the file large enough: eight bytes take 27 characters and a newline, 3.5
    // characters for each byte. With 16 bytes to a record it would be 2.75, and the check below on
    // three times the image would fail.
    const auto file = Bytes(ToIntelHex(image, kStart, 8));
    ASSERT_GT(file.size(), 3 * size_t{kImageLengthMax});

    const auto result = Load("largest.hex", file);

    ASSERT_EQ(result.code, ImageOk);
    EXPECT_EQ(result.paddedLength, kImageLengthMax);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), g_imageBuffer.begin()));
}

// Only a file the raw rules would refuse is read as a toolchain's: a raw
// image whose first bytes happen to spell "S1" stays raw.
TEST_F(ImageFileFormatTest, ARawImageStartingLikeARecordStaysRaw)
{
    // As a stack pointer, 0x20003153 lies in RAM, so the raw rules accept the image and no other
    // format is tried.
    const auto image = WithWord(MakeImage(20000), 0, 0x20003153); // "S1", 0x00, 0x20
    const auto result = Load("app.bin", image);

    ASSERT_EQ(result.code, ImageOk);
    EXPECT_EQ(result.format, ImageFormat::Raw);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), g_imageBuffer.begin()));
}

TEST_F(ImageFileFormatTest, AToolchainFileAboveItsLimitIsRefusedUnread)
{
    const std::string path = folder_.Write("huge.hex", Bytes(":"));
    // Extends the one-byte file with zeros to one byte over the limit, without writing that much
    // data. The leading colon is enough to name the format, and the expected code is the size
    // refusal, although the zeros would also make bad HEX.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kImageFileMax + 1)), 0);
    ClearImageBuffer();

    const auto result = LoadFirmwareImage(path);

    EXPECT_EQ(result.code, ImageTooLarge);
    EXPECT_EQ(result.format, ImageFormat::IntelHex);
}

} // namespace
