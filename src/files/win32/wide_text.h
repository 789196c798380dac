#pragma once
#include <string>
#include <string_view>

// Windows speaks UTF-16 (command line, file names, console, error texts); the
// programs speak UTF-8 inside. These convert at that border and nowhere else.
namespace widetext {

// False when `utf8` is not UTF-8, so no name is ever guessed from bytes.
bool WideFromUtf8(std::string_view utf8, std::wstring& wide);

// Always succeeds: a lone surrogate, which a Windows file name may hold, is
// kept as its three-byte form (WTF-8). That is not UTF-8, so such a name is
// refused when it is given back to WideFromUtf8 instead of naming another
// file, and every byte of it shows where a path is printed in hex.
std::string Utf8FromWide(std::wstring_view wide);

// The system's own text for a GetLastError() code, in the user's language,
// as UTF-8 and without its line end; "error N" when the system has none.
std::string SystemErrorText(unsigned long code);

} // namespace widetext
