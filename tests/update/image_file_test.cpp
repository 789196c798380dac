/*
 * Checks the loading of a firmware image file into the global buffer, from the outcome codes for
 * sizes and vector words to files that are blocked, locked, being written or replaced. Most tests
 * write a file into a temporary folder, call LoadFirmwareImage and look at the code, the padded
 * length and g_imageBuffer. The buffer and g_imageLength are shared by the whole process, so tests
 * that inspect them clear them first. The loader leaves g_imageLength alone; ClearImageBuffer
 * resets it. The ImageReader tests open, read and then call EndReading, which tells whether the
 * file is still the one opened.
 */
#include <chrono>
#include <functional>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>

#include <gtest/gtest.h>

#include "res/texts_update.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "support/update_support.h"
#include "update/image_file.h"
#include "update/image_reader.h"

namespace {

using testsupport::MakeImage;
using testsupport::RunUnprivileged;
using testsupport::TempFolder;
using testsupport::Unprivileged;

// Replaces the initial stack pointer, stored as the first word in little-endian order. 0x3030313A
// becomes the bytes 3A 31 30 30, the text ":100" with which an Intel HEX line can begin. The image
// is taken by value, so the caller's copy stays as it was; it must have at least four bytes.
std::vector<uint8_t> WithFirstWord(std::vector<uint8_t> image, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        image[i] = static_cast<uint8_t>(word >> (8 * i));
    return image;
}

// Replaces the second word of the vector table, the reset handler's address, so the image needs at
// least eight bytes.
std::vector<uint8_t> WithResetHandler(std::vector<uint8_t> image, uint32_t address)
{
    for (int i = 0; i < 4; ++i)
        image[4 + i] = static_cast<uint8_t>(address >> (8 * i));
    return image;
}

// For a refused file the expected padded length is 0, so a caller cannot mistake a failed load for
// a usable length.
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

// The sizes sit on both sides of each limit: 16384 bytes are too few and 16385 are enough, 239616
// fit and 239617 do not. Lengths are rounded up to a multiple of four, so 16385 becomes 16388
// while 20000 stays.
std::vector<LoadCase> LoadCases()
{
    // The stack pointer may be as high as 0x2001FFFF but not 0x20020000. A reset handler has its
    // lowest bit set for Thumb code and must lie inside the image: offset 19999 means code at
    // 19998 and passes, offset 20001 means 20000, the first byte past the end. The last case
    // breaks both words, and the expected code shows that the stack pointer is judged first.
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
        {"ResetHandlerInImage", WithResetHandler(MakeImage(20000), 0x08004000 + 19999), ImageOk, 20000},
        {"ResetHandlerLinkedForBootFirmware", WithResetHandler(MakeImage(20000), 0x08000101), ImageBadResetHandler, 0},
        {"ResetHandlerWithoutThumbBit", WithResetHandler(MakeImage(20000), 0x08004100), ImageBadResetHandler, 0},
        {"ResetHandlerPastTheImage", WithResetHandler(MakeImage(20000), 0x08004000 + 20001), ImageBadResetHandler, 0},
        {"BadStackCheckedBeforeResetHandler", WithResetHandler(WithFirstWord(MakeImage(20000), 0x08004000), 0),
         ImageBadFormat, 0},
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
    // For 16385 bytes this looks at offsets 16385 to 16387; an image whose length is a multiple of
    // four has no padding, and the loop does not run.
    for (uint32_t i = static_cast<uint32_t>(c.content.size()); i < result.paddedLength; ++i)
        EXPECT_EQ(g_imageBuffer[i], 0xFF) << "padding byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Files, LoadFirmwareImageTest, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads on a helper thread so that a loader which blocks fails the test
// instead of hanging it; `unblock` frees a stuck loader afterwards.
ImageLoadResult LoadWithDeadline(const std::string& path, const std::function<void()>& unblock = [] {})
{
    // The async policy forces a real thread. A deferred task would not start until get(), and
    // wait_for would then never report it ready. The path is captured by value, so the thread has
    // its own copy.
    auto loading = std::async(std::launch::async, [path] { return LoadFirmwareImage(path); });
    if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        unblock();
        ADD_FAILURE() << "loading " << path << " blocked";
    }
    // Waits for the loader even after a reported failure, so `unblock` must have freed it by then.
    return loading.get();
}

TEST(LoadFirmwareImageEntries, AnythingButAPlainFileCannotBeOpened)
{
    TempFolder folder;
    const std::string fifo = (folder.Path() / "image.bin").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading waits for a writer, so a short-lived writer lets a stuck reader
    // go on, and closing it gives that reader end of file. With O_NONBLOCK the open fails at once
    // when nobody is reading, instead of blocking this thread too.
    const auto freeTheReader = [&] {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    };

    EXPECT_EQ(LoadWithDeadline(fifo, freeTheReader).code, ImageOpenFailed);
    EXPECT_EQ(LoadWithDeadline(folder.Path().string()).code, ImageOpenFailed);
    // A device that never reaches its end, so it has to be refused for what it is, not after
    // reading it.
    EXPECT_EQ(LoadWithDeadline("/dev/zero").code, ImageOpenFailed);
    EXPECT_EQ(LoadWithDeadline((folder.Path() / "missing.bin").string()).code, ImageOpenFailed);
}

// Root reads every file, so the refusal is met by an unprivileged child.
TEST(LoadFirmwareImageEntries, AFileWithoutReadPermissionCannotBeOpened)
{
    TempFolder folder;
    const auto path = folder.Write("locked.bin", MakeImage(20000));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const auto readable = folder.Write("open.bin", MakeImage(20000));
    // The readable file is the control: it lies in the same folder, so if the child could not
    // reach the folder at all, the first half would fail and the refusal of the locked file would
    // not count.
    const auto refused = [&] {
        return LoadFirmwareImage(readable).code == ImageOk && LoadFirmwareImage(path).code == ImageOpenFailed;
    };
    EXPECT_EQ(RunUnprivileged(refused), Unprivileged::Holds);
}

// Another process holding a file open for writing, as a program still
// saving the image would, until this object goes.
class ForeignWriter {
public:
    explicit ForeignWriter(const std::string& path)
    {
        // Two pipes join parent and child: `ready` carries one byte saying whether the open
        // worked, and `release_` keeps the child waiting until the destructor closes the parent's
        // end. If a pipe cannot be made, no child is started and Holding() stays false.
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0)
            return;
        // The child closes its own copy of the release pipe's write end; otherwise its read would
        // never see end of file. It leaves through _exit, so the test program's exit handlers and
        // buffers are not run a second time.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(release_[1]);
            const int fd = ::open(path.c_str(), O_WRONLY);
            const char opened = fd >= 0 ? 1 : 0;
            [[maybe_unused]] ssize_t n = ::write(ready[1], &opened, 1);
            char byte;
            n = ::read(release_[0], &byte, 1); // returns when the parent lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char opened = 0;
        // Waits for the child's byte, so the file is already open when the constructor returns. A
        // failed open sends 0 and a failed fork gives end of file; both leave this false.
        holding_ = ::read(ready[0], &opened, 1) == 1 && opened == 1;
        ::close(ready[0]);
    }
    // Closing the write end ends the child's read. Waiting for its exit then guarantees that its
    // descriptor is closed before the destructor returns, which the load right after the writer's
    // scope depends on.
    ~ForeignWriter()
    {
        ::close(release_[1]);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    bool Holding() const { return holding_; }

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool holding_ = false;
};

TEST(LoadFirmwareImageWriters, AFileAnotherProcessHoldsForWritingIsRefused)
{
    TempFolder folder;
    const auto path = folder.Write("saving.bin", MakeImage(20000));
    {
        ForeignWriter writer(path);
        ASSERT_TRUE(writer.Holding());
        EXPECT_EQ(LoadFirmwareImage(path).code, ImageOpenFailed);
    }
    EXPECT_EQ(LoadFirmwareImage(path).code, ImageOk) << "once the writer has closed it";
}

TEST(LoadFirmwareImageWriters, AWriterInThisProcessCountsToo)
{
    TempFolder folder;
    const auto path = folder.Write("saving.bin", MakeImage(20000));
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(LoadFirmwareImage(path).code, ImageOpenFailed);
    ::close(writer);
    EXPECT_EQ(LoadFirmwareImage(path).code, ImageOk);
}

// The rename puts another file under the path, while the reader's open file stays readable to its
// last byte. Both have 20000 bytes, so the full read succeeds and the length cannot give the
// change away; EndReading has to.
TEST(ImageReaderChanges, AFileReplacedWhileBeingReadIsNotTheOneOpened)
{
    TempFolder folder;
    const auto path = folder.Write("image.bin", MakeImage(20000, 1));
    ImageReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    const auto replacement = folder.Write("new.bin", MakeImage(20000, 2));
    std::filesystem::rename(replacement, path);
    std::vector<uint8_t> bytes(20000);
    EXPECT_EQ(reader.ReadAll(bytes.data(), bytes.size()), 20000u);
    EXPECT_FALSE(reader.EndReading());
}

TEST(ImageReaderChanges, AnUntouchedFileIsTheOneOpened)
{
    TempFolder folder;
    const auto path = folder.Write("image.bin", MakeImage(20000));
    ImageReader reader(path);
    std::vector<uint8_t> bytes(20000);
    EXPECT_EQ(reader.ReadAll(bytes.data(), bytes.size()), 20000u);
    EXPECT_TRUE(reader.EndReading());
}

// A user who does not own the file gets no lease; what the file looks like
// before and after reading still tells a change.
class ImageOfAnotherUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0 && ::geteuid() != 65534)
            GTEST_SKIP() << "needs root to hand the test to nobody";
        // The child runs as another user: it needs to pass through the folder, and the file's mode
        // set below lets it read the image and also append to it.
        std::filesystem::permissions(folder_.Path(), std::filesystem::perms(0755));
        path_ = folder_.Write("image.bin", MakeImage(20000));
        ::chmod(path_.c_str(), 0666);
    }
    TempFolder folder_;
    std::string path_;
};

TEST_F(ImageOfAnotherUser, LoadsWhenNobodyWritesIt)
{
    EXPECT_EQ(RunUnprivileged([this] { return LoadFirmwareImage(path_).code == ImageOk; }), Unprivileged::Holds);
}

TEST_F(ImageOfAnotherUser, ChangedWhileBeingReadIsNotTheOneOpened)
{
    // Holds only when the file opened, the append went through and the
    // reader then saw the change.
    const Unprivileged outcome = RunUnprivileged([this] {
        ImageReader reader(path_);
        if (!reader.IsOpen())
            return false;
        // Appending leaves the first 20000 bytes as they were, and the read below asks for no more
        // than those, so the data looks intact and the change must be noticed from the file
        // itself.
        const int writer = ::open(path_.c_str(), O_WRONLY | O_APPEND);
        const uint8_t more[4] = {1, 2, 3, 4};
        const bool appended = writer >= 0 && ::write(writer, more, sizeof more) == 4;
        if (writer >= 0)
            ::close(writer);
        std::vector<uint8_t> bytes(20000);
        reader.ReadAll(bytes.data(), bytes.size());
        return appended && !reader.EndReading();
    });
    EXPECT_EQ(outcome, Unprivileged::Holds);
}

TEST(ClearImageBufferTest, ErasesTheBufferAndForgetsTheLength)
{
    // Starts from the opposite of the erased state, so the checks cannot pass on values left by an
    // earlier test.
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
    // These offsets held the long image's data. The first three are now the short image's padding,
    // and the rest lie beyond its padded length.
    for (uint32_t i = 16385; i < 30000; ++i)
        ASSERT_EQ(g_imageBuffer[i], 0xFF) << "byte " << i;
}

// The result is the path itself or its parent when that folder exists, and an empty string
// otherwise. The Korean folder must therefore really be created, while the file named inside it
// need not exist.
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
