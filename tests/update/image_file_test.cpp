#include <chrono>
#include <functional>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

#include <gtest/gtest.h>

#include "image_file.h"
#include "texts_update.h"
#include "update_test_support.h"

namespace {

using update_test::MakeImage;
using update_test::TempFolder;

std::vector<uint8_t> WithFirstWord(std::vector<uint8_t> image, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        image[i] = static_cast<uint8_t>(word >> (8 * i));
    return image;
}

struct LoadCase {
    const char* name;
    std::vector<uint8_t> content;
    ImageLoadCode code;
    uint32_t paddedLength;
};

void PrintTo(const LoadCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<LoadCase> LoadCases()
{
    return {
        {"Empty", {}, ImageEmpty, 0},
        {"OneByte", {0x00}, ImageTooSmall, 0},
        {"ExactlyTheMinimumBlock", MakeImage(16384), ImageTooSmall, 0},
        {"SmallestImagePaddedToFour", MakeImage(16385), ImageOk, 16388},
        {"MultipleOfFourKeptAsIs", MakeImage(20000), ImageOk, 20000},
        {"LargestImage", MakeImage(239616), ImageOk, 239616},
        {"OneByteOverTheLargest", MakeImage(239617), ImageTooLarge, 0},
        {"IntelHexText", WithFirstWord(MakeImage(20000), 0x3030313A), ImageBadFormat, 0},
        {"StackInRam", WithFirstWord(MakeImage(20000), 0x20010000), ImageOk, 20000},
        {"StackAtRamTop", WithFirstWord(MakeImage(20000), 0x2001FFFF), ImageOk, 20000},
        {"StackPastRam", WithFirstWord(MakeImage(20000), 0x20020000), ImageBadFormat, 0},
        {"ResetVectorInsteadOfStack", WithFirstWord(MakeImage(20000), 0x08004000), ImageBadFormat, 0},
    };
}

class LoadFirmwareImageTest : public ::testing::TestWithParam<LoadCase> {
protected:
    void SetUp() override { ClearImageBuffer(); }
    TempFolder folder_;
};

TEST_P(LoadFirmwareImageTest, GivesTheOutcomeOfTheFile)
{
    const auto& c = GetParam();
    const auto result = LoadFirmwareImage(folder_.Write("image.bin", c.content));

    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.paddedLength, c.paddedLength);
    EXPECT_EQ(g_imageLength, 0u) << "the caller sets the length, not the loader";
    if (c.code != ImageOk)
        return;
    EXPECT_TRUE(std::equal(c.content.begin(), c.content.end(), g_imageBuffer.begin()));
    for (uint32_t i = static_cast<uint32_t>(c.content.size()); i < result.paddedLength; ++i)
        EXPECT_EQ(g_imageBuffer[i], 0xFF) << "padding byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Files, LoadFirmwareImageTest, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads on a helper thread so that a loader which blocks fails the test
// instead of hanging it; `unblock` frees a stuck loader afterwards.
ImageLoadResult LoadWithDeadline(const std::string& path, const std::function<void()>& unblock = [] {})
{
    auto loading = std::async(std::launch::async, [path] { return LoadFirmwareImage(path); });
    if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        unblock();
        ADD_FAILURE() << "loading " << path << " blocked";
    }
    return loading.get();
}

TEST(LoadFirmwareImageEntries, AnythingButAPlainFileCannotBeOpened)
{
    TempFolder folder;
    const std::string fifo = (folder.Path() / "image.bin").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto freeTheReader = [&] {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    };

    EXPECT_EQ(LoadWithDeadline(fifo, freeTheReader).code, ImageOpenFailed);
    EXPECT_EQ(LoadWithDeadline(folder.Path().string()).code, ImageOpenFailed);
    EXPECT_EQ(LoadWithDeadline("/dev/zero").code, ImageOpenFailed);
    EXPECT_EQ(LoadWithDeadline((folder.Path() / "missing.bin").string()).code, ImageOpenFailed);
}

TEST(LoadFirmwareImageEntries, AFileWithoutReadPermissionCannotBeOpened)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempFolder folder;
    const auto path = folder.Write("locked.bin", MakeImage(20000));
    ::chmod(path.c_str(), 0);
    EXPECT_EQ(LoadFirmwareImage(path).code, ImageOpenFailed);
}

TEST(ClearImageBufferTest, ErasesTheBufferAndForgetsTheLength)
{
    g_imageBuffer.fill(0x00);
    g_imageLength = 1234;
    ClearImageBuffer();
    EXPECT_EQ(g_imageLength, 0u);
    EXPECT_TRUE(std::all_of(g_imageBuffer.begin(), g_imageBuffer.end(), [](uint8_t b) { return b == 0xFF; }));
}

TEST(ClearImageBufferTest, ALongImageLeavesNoTraceInAShorterOne)
{
    TempFolder folder;
    ASSERT_EQ(LoadFirmwareImage(folder.Write("long.bin", MakeImage(30000, 7))).code, ImageOk);
    ClearImageBuffer();
    const auto result = LoadFirmwareImage(folder.Write("short.bin", MakeImage(16385, 8)));
    ASSERT_EQ(result.code, ImageOk);
    for (uint32_t i = 16385; i < 30000; ++i)
        ASSERT_EQ(g_imageBuffer[i], 0xFF) << "byte " << i;
}

TEST(FolderOfPathTest, FindsTheFolderToBrowseFrom)
{
    TempFolder folder;
    const std::string base = folder.Path().string();
    const auto file = folder.Write("image.bin", {1, 2, 3});
    std::filesystem::create_directories(folder.Path() / "펌웨어");
    const std::string korean = base + "/펌웨어";

    EXPECT_EQ(FolderOfPath(base), base) << "a folder is its own";
    EXPECT_EQ(FolderOfPath(file), base) << "a file's folder";
    EXPECT_EQ(FolderOfPath(base + "/deleted.bin"), base) << "a deleted file whose folder remains";
    EXPECT_EQ(FolderOfPath(korean + "/없는.bin"), korean) << "multibyte names are not split";
    EXPECT_EQ(FolderOfPath(base + "/gone/deleted.bin"), "") << "folder gone as well";
    EXPECT_EQ(FolderOfPath("no-such-file.bin"), "") << "no separator";
    EXPECT_EQ(FolderOfPath(""), "");
}

} // namespace
