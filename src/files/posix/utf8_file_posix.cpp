/*
 * Hands names to the system byte for byte, so no conversion can fail and FileSystemPath reports
 * success for every path.
 */
#include "files/utf8_file.h"

namespace utf8file {

bool FileSystemPath(const std::string& path, std::filesystem::path& native)
{
    native = std::filesystem::path(path);
    return true;
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

std::string ErrorText(const std::error_code& cause)
{
    return cause.message();
}

} // namespace utf8file
