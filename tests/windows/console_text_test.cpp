// orvalenctl's text on a Windows console. A console shows bytes in its own
// code page, so the text must reach it as UTF-16 whatever that page is;
// redirected into a file, the bytes stay the UTF-8 they are. Wine makes a
// console only with a display: scripts/windows.sh runs this under Xvfb.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "cli/win32/console_text.h"

namespace {

// "한글 Müller 🙂 ü" as the program holds it.
const std::string kUtf8Line = "\xED\x95\x9C\xEA\xB8\x80 M\xC3\xBCller \xF0\x9F\x99\x82 \xC3\xBC";
const std::wstring kWideLine = L"\uD55C\uAE00 M\u00FCller \U0001F642 \u00FC";

class ConsoleOutput : public ::testing::Test {
protected:
    // A console of our own, made once: the one Wine gives a program run from
    // a shell shows nothing, and Wine lets nothing more out of a process once
    // it has freed a console it made.
    static void SetUpTestSuite()
    {
        HANDLE saved[3];
        for (int i = 0; i < 3; ++i)
            saved[i] = GetStdHandle(kStandard[i]);
        FreeConsole();
        AllocConsole();
        // A new console takes over the standard handles; the test's own
        // report keeps going where it went.
        for (int i = 0; i < 3; ++i)
            SetStdHandle(kStandard[i], saved[i]);
    }

    void SetUp() override
    {
        saved_ = GetStdHandle(STD_OUTPUT_HANDLE);
        console_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        DWORD mode = 0;
        ASSERT_TRUE(GetConsoleMode(console_, &mode)) << "no console was made (under Wine: no display)";
        // A clean screen, and a code page without Hangul, as an English
        // system's console has.
        CONSOLE_SCREEN_BUFFER_INFO screen{};
        GetConsoleScreenBufferInfo(console_, &screen);
        DWORD cleared = 0;
        FillConsoleOutputCharacterW(console_, L' ', screen.dwSize.X * screen.dwSize.Y, COORD{0, 0}, &cleared);
        SetConsoleCursorPosition(console_, COORD{0, 0});
        SetConsoleOutputCP(437);
    }

    void TearDown() override
    {
        SetStdHandle(STD_OUTPUT_HANDLE, saved_);
        if (console_ != INVALID_HANDLE_VALUE)
            CloseHandle(console_);
    }

    // What the console's first row shows, `length` cells from its start.
    std::wstring FirstRow(size_t length) const
    {
        std::wstring shown(length, L'\0');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console_, shown.data(), static_cast<DWORD>(length), COORD{0, 0}, &read);
        shown.resize(read);
        return shown;
    }

    static constexpr DWORD kStandard[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE saved_ = nullptr;
    HANDLE console_ = INVALID_HANDLE_VALUE;
};

TEST_F(ConsoleOutput, TheConsoleShowsTheTextWhateverItsCodePage)
{
    SetStdHandle(STD_OUTPUT_HANDLE, console_);
    std::stringbuf elsewhere;
    std::ostream stream(&elsewhere);
    {
        const orvalenctl::ConsoleText text(stream, STD_OUTPUT_HANDLE);
        // A flush in the middle of a character leaves its first bytes waiting.
        stream << kUtf8Line.substr(0, 1) << std::flush << kUtf8Line.substr(1, 14) << std::flush << kUtf8Line.substr(15)
               << '\n';
    }
    EXPECT_EQ(FirstRow(kWideLine.size()), kWideLine);
    EXPECT_TRUE(elsewhere.str().empty()) << "the console took the text, nothing else";
    stream << "after";
    EXPECT_EQ(elsewhere.str(), "after") << "the stream is handed back";
}

TEST_F(ConsoleOutput, ARedirectedStreamKeepsItsUtf8Bytes)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"orvalen-console-test.txt";
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    std::stringbuf bytes;
    std::ostream stream(&bytes);
    {
        const orvalenctl::ConsoleText text(stream, STD_OUTPUT_HANDLE);
        stream << kUtf8Line << '\n';
    }
    CloseHandle(file);
    EXPECT_EQ(bytes.str(), kUtf8Line + "\n");
    EXPECT_EQ(FirstRow(4), L"    ") << "nothing reached the console";
}

} // namespace
