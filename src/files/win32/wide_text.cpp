/*
 * Converts between UTF-8 and UTF-16, strict on the way in and lenient on the way out. WideFromUtf8
 * refuses malformed bytes, while Utf8FromWide encodes every unit it meets, paired or not.
 * SystemErrorText has Windows write a message and passes it through Utf8FromWide.
 */
#include "files/win32/wide_text.h"

#include <windows.h>

namespace widetext {

namespace {

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The size of the code point picks the length, so a lone surrogate takes the three-byte branch:
// 0xD800 gives ED A0 80.
void AppendUtf8(char32_t point, std::string& out)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace

bool WideFromUtf8(std::string_view utf8, std::wstring& wide)
{
    wide.clear();
    // Empty text is valid, but MultiByteToWideChar fails on a size of 0.
    if (utf8.empty())
        return true;
    const int size = static_cast<int>(utf8.size());
    // This first call only measures; with MB_ERR_INVALID_CHARS it returns 0 for malformed input
    // instead of substituting a character.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return false;
    wide.resize(static_cast<size_t>(length));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) == length;
}

// By hand rather than WideCharToMultiByte, which turns a lone surrogate into
// U+FFFD: two different names would then read the same.
std::string Utf8FromWide(std::wstring_view wide)
{
    std::string utf8;
    utf8.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        const wchar_t unit = wide[i];
        if (IsHighSurrogate(unit) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            // D83D DE00, for example, gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(wide[i + 1]) - 0xDC00), utf8);
            ++i;
        } else {
            AppendUtf8(char32_t(unit), utf8);
        }
    }
    return utf8;
}

std::string SystemErrorText(unsigned long code)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the call fails, text stays null and the empty view leads to the "error N" form below.
    std::wstring_view words(text, text != nullptr ? length : 0);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
        words.remove_suffix(1);
    std::string utf8 = words.empty() ? "error " + std::to_string(code) : Utf8FromWide(words);
    // The system allocated this buffer, and the view points into it, so it is freed only after the
    // copy.
    LocalFree(text);
    return utf8;
}

} // namespace widetext
