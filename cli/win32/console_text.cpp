#include "cli/win32/console_text.h"

#include <windows.h>

#include "files/win32/wide_text.h"

namespace orvalenctl {

namespace {

// Where the last whole UTF-8 character of `text` ends: a lead byte near the
// end whose character is not complete yet stays behind.
size_t WholeCharactersEnd(const std::string& text)
{
    const size_t size = text.size();
    for (size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

} // namespace

ConsoleText::ConsoleText(std::ostream& stream, unsigned long handle) : stream_(stream)
{
    const HANDLE console = GetStdHandle(handle);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || console == nullptr || !GetConsoleMode(console, &mode))
        return;
    console_ = console;
    stream_.flush();
    previous_ = stream_.rdbuf(this);
}

ConsoleText::~ConsoleText()
{
    if (previous_ == nullptr)
        return;
    sync();
    stream_.rdbuf(previous_);
}

ConsoleText::int_type ConsoleText::overflow(int_type ch)
{
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(ch) : traits_type::eof();
    pending_ += traits_type::to_char_type(ch);
    // A line at a time, as a terminal shows it; progress lines end in "\r".
    if (ch == '\n' || ch == '\r' || pending_.size() >= 4096)
        return WriteWhole() ? ch : traits_type::eof();
    return ch;
}

int ConsoleText::sync()
{
    return WriteWhole() ? 0 : -1;
}

bool ConsoleText::WriteWhole()
{
    const size_t end = WholeCharactersEnd(pending_);
    if (end == 0)
        return true;
    // Bytes that are not UTF-8 (a path given in another encoding) show as
    // the console's replacement character rather than vanish.
    std::wstring wide;
    if (!widetext::WideFromUtf8(std::string_view(pending_).substr(0, end), wide)) {
        wide.clear();
        for (const char byte : pending_.substr(0, end))
            wide += static_cast<unsigned char>(byte) < 0x80 ? static_cast<wchar_t>(byte) : L'\uFFFD';
    }
    pending_.erase(0, end);
    const wchar_t* next = wide.data();
    size_t left = wide.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console_, next, static_cast<DWORD>(left), &written, nullptr) || written == 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

} // namespace orvalenctl
