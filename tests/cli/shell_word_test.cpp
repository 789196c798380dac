// The recovery command in the Ctrl+C message is pasted into a shell: each
// word must come back from the shell as it was, whatever it holds.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "cli/shell_word.h"

namespace {

// What /bin/sh makes of `word` as one argument of printf.
std::string ThroughTheShell(const std::string& word)
{
    const std::string command = "printf '%s|' " + word;
    std::FILE* shell = ::popen(command.c_str(), "r");
    if (shell == nullptr)
        return "(no shell)";
    std::string out;
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, shell)) > 0;)
        out.append(buffer, got);
    ::pclose(shell);
    return out;
}

class ShellWordCase : public ::testing::TestWithParam<std::string> {};

TEST_P(ShellWordCase, ComesBackFromAPosixShellAsOneWord)
{
    EXPECT_EQ(ThroughTheShell(orvalenctl::ShellWord(GetParam())), GetParam() + "|")
        << orvalenctl::ShellWord(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Words, ShellWordCase,
                         ::testing::Values("application.bin", "/dev/ttyUSB0", "line_3's.bin", "price$HOME.bin",
                                           "two words.bin", "say\"what\".bin", "back\\slash.bin", "*.bin", "a?.bin",
                                           "`date`.bin", "$(date).bin", "semi;colon.bin", "amp&.bin", "~/app.bin",
                                           "new\nline.bin", "it''s.bin", "", "caf\xC3\xA9.bin"));

TEST(ShellWord, LeavesAPlainPathAsItIs)
{
    EXPECT_EQ(orvalenctl::ShellWord("/home/line/app-2.5_final.bin"), "/home/line/app-2.5_final.bin");
}

} // namespace
