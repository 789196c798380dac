/*
 * Turns exchanged frames into lines of text and writes a finished set of them to a file. Line puts
 * one frame together and has HexBytes spell out its bytes; the verdict reaches it as text, for
 * which JudgedWord has the words. Nothing is kept between calls, so the caller gathers the lines
 * and hands them to WriteTrace together.
 */
#include "link/trace_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/utf8_file.h"

namespace frametrace {

const char* Heading()
{
    return "# orvalenctl frame trace: ms since start (monotonic), port, -> sent / <- received, bytes, judged\n";
}

const char* JudgedWord(CommandResult result)
{
    switch (result) {
    case CommandResult::Ok:
        return "ok";
    case CommandResult::NoAnswer:
        return "no-answer";
    case CommandResult::BadAnswer:
        return "bad-answer";
    case CommandResult::BadHeader:
        return "foreign-answer";
    case CommandResult::PortLost:
        return "port-lost";
    case CommandResult::BadArgument:
        break;
    }
    // Refused before sending, so never seen on the line; the word the
    // command line's error kinds give it.
    return "usage";
}

std::string HexBytes(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return "(nothing)";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Two digits and a space for each byte, one more than needed as the first has no space: 01 2B
    // 40 takes 8 of 9.
    text.reserve(bytes.size() * 3);
    for (const uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string Comment(std::string_view text)
{
    std::string line = "# ";
    line.append(text);
    line += '\n';
    return line;
}

std::string Line(double ms, std::string_view port, const char* direction, std::span<const uint8_t> bytes,
                 std::string_view judged)
{
    char time[32];
    // Padded to ten characters so that the columns line up: 12.5 becomes four spaces and "12.500".
    std::snprintf(time, sizeof time, "%10.3f ", ms);
    std::string line = time;
    line.append(port).append(" ").append(direction).append(" ").append(HexBytes(bytes));
    if (!judged.empty())
        line.append("  ").append(judged);
    line += '\n';
    return line;
}

bool WriteTrace(const std::string& path, std::span<const std::string> lines, std::string& why)
{
    // Cleared so that an older error is not taken for this file's; a write that fails and leaves
    // it 0 is reported as ENOSPC below.
    errno = 0;
    std::FILE* file = utf8file::OpenFile(path, "w");
    if (file == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    bool written = std::fputs(Heading(), file) >= 0;
    for (size_t i = 0; written && i < lines.size(); ++i)
        written = std::fwrite(lines[i].data(), 1, lines[i].size(), file) == lines[i].size();
    // The flush stands first in the condition so that it runs even after a failed write.
    written = std::fflush(file) == 0 && written;
    // Kept because fclose may change errno before the reason is looked up.
    const int flushError = errno;
    // A full disk may show only when the last bytes go out.
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return true;
    const int error = !written ? flushError : errno;
    // A stream that fails without a reason of its own has run out of room.
    why = std::strerror(error != 0 ? error : ENOSPC);
    return false;
}

} // namespace frametrace
