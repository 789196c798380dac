#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// Paths are UTF-8 everywhere inside the programs, and every file they read or
// write is opened by one of these. On Windows they go to the wide API: the
// narrow one reads a name in the ANSI code page, where a name it cannot hold
// ("Ω", Hangul in an English locale) becomes a "best fit" name, another file.
// Elsewhere a name is the bytes themselves.
namespace utf8file {

// `path` as std::filesystem takes it. False, and nothing thrown, when it is
// not UTF-8 on Windows, where the name cannot be given to the system at all.
bool FileSystemPath(const std::string& path, std::filesystem::path& native);

// std::fopen by a UTF-8 path: nullptr with errno set when it cannot be
// opened, EILSEQ when the path is not UTF-8 on Windows.
std::FILE* OpenFile(const std::string& path, const char* mode);

// What the system says of `cause`, as UTF-8: on Windows its own texts come
// through the wide API, never decoded from the ANSI code page.
std::string ErrorText(const std::error_code& cause);

} // namespace utf8file
