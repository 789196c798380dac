// Files named by UTF-8 paths on Windows and the system's texts taken as
// UTF-16, whatever the ANSI code page: scripts/windows.sh runs these in a
// Korean (949) and an English (1252) locale too.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <windows.h>

#include "files/utf8_file.h"
#include "files/win32/wide_text.h"
#include "monitor/log_file.h"

namespace {

namespace fs = std::filesystem;

// Names the ANSI code pages of both locales cannot hold, or hold only as a
// "best fit" that names another file.
const char* const kNames[] = {"한글 폴더", "Müller", "Ωmega", "📦 parts", "trace-ü.txt"};

class Utf8File : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        folder_ = fs::path(temp) / (L"orvalen-utf8-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string Utf8Of(const fs::path& path) const { return widetext::Utf8FromWide(path.native()); }
    fs::path Named(const std::string& utf8) const
    {
        std::wstring wide;
        EXPECT_TRUE(widetext::WideFromUtf8(utf8, wide)) << utf8;
        return folder_ / wide;
    }

    fs::path folder_;
};

TEST_F(Utf8File, EachNameIsTheFileOpened)
{
    for (const char* name : kNames) {
        const std::string path = Utf8Of(folder_) + "\\" + name;
        std::FILE* file = utf8file::OpenFile(path, "w");
        ASSERT_NE(file, nullptr) << name << ": " << std::strerror(errno);
        std::fclose(file);
        EXPECT_TRUE(fs::exists(Named(name))) << name;
        fs::path native;
        ASSERT_TRUE(utf8file::FileSystemPath(path, native)) << name;
        EXPECT_TRUE(fs::is_regular_file(native)) << name;
    }
    // What a "best fit" would have made of them is not there.
    EXPECT_FALSE(fs::exists(folder_ / L"Muller"));
    EXPECT_FALSE(fs::exists(folder_ / L"Omega"));
    EXPECT_FALSE(fs::exists(folder_ / L"trace-u.txt"));
}

TEST_F(Utf8File, ANameThatIsNotUtf8IsRefusedNotGuessed)
{
    const std::string path = Utf8Of(folder_) + "\\M\xFCller";
    errno = 0;
    EXPECT_EQ(utf8file::OpenFile(path, "w"), nullptr);
    EXPECT_EQ(errno, EILSEQ);
    fs::path native;
    EXPECT_FALSE(utf8file::FileSystemPath(path, native));
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST(WideText, RoundTripsEveryName)
{
    for (const char* name : kNames) {
        std::wstring wide;
        ASSERT_TRUE(widetext::WideFromUtf8(name, wide)) << name;
        EXPECT_EQ(widetext::Utf8FromWide(wide), name);
    }
}

// A Windows file name may hold a lone surrogate; it must not come back as
// U+FFFD (another name) and must not pass for UTF-8.
TEST(WideText, ALoneSurrogateStaysItselfAndIsRefusedAsAPath)
{
    const std::wstring lone = L"a\xD800z";
    const std::string utf8 = widetext::Utf8FromWide(lone);
    EXPECT_EQ(utf8, "a\xED\xA0\x80z");
    std::wstring back;
    EXPECT_FALSE(widetext::WideFromUtf8(utf8, back));
}

TEST(SystemText, ComesAsUtf8InTheUsersLanguage)
{
    const std::string text = widetext::SystemErrorText(ERROR_SHARING_VIOLATION);
    ASSERT_FALSE(text.empty());
    std::wstring wide;
    EXPECT_TRUE(widetext::WideFromUtf8(text, wide)) << "not UTF-8: " << text;
    EXPECT_NE(text.back(), '\n');
}

// A log file another program holds is refused with the system's reason,
// readable whatever the code page.
TEST_F(Utf8File, ALogFileHeldElsewhereGivesTheSystemsReason)
{
    const fs::path held = Named("한글 폴더.csv");
    const HANDLE other = CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    LogFile log;
    EXPECT_FALSE(log.Open(Utf8Of(held)));
    CloseHandle(other);
    EXPECT_EQ(log.LastError(), widetext::SystemErrorText(ERROR_SHARING_VIOLATION));

    ASSERT_TRUE(log.Open(Utf8Of(held)));
    EXPECT_TRUE(log.Append("line"));
    log.Close();
    EXPECT_EQ(fs::file_size(held), 5u);
}

} // namespace
