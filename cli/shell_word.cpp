#include "cli/shell_word.h"

#include <string_view>

namespace orvalenctl {

namespace {

// Bytes no shell gives a meaning of its own, anywhere in a word.
bool PlainByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_-./:,+@").find(c) != std::string_view::npos ||
           (static_cast<unsigned char>(c) >= 0x80); // within a multibyte character
}

} // namespace

std::string ShellWord(const std::string& text)
{
    bool plain = !text.empty();
    for (const char c : text)
        plain = plain && PlainByte(c);
    if (plain)
        return text;
#if defined(_WIN32)
    // No file name holds a double quote; within the quotes cmd takes & | < >
    // ^ ( ) and blanks as they are.
    return '"' + text + '"';
#else
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + '\'';
#endif
}

} // namespace orvalenctl
