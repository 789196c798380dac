#include "files/utf8_file.h"

#include <cerrno>
#include <string_view>

#include "files/win32/wide_text.h"

namespace utf8file {

bool FileSystemPath(const std::string& path, std::filesystem::path& native)
{
    std::wstring wide;
    if (!widetext::WideFromUtf8(path, wide))
        return false;
    native = std::filesystem::path(wide);
    return true;
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
    std::wstring wide;
    if (!widetext::WideFromUtf8(path, wide)) {
        errno = EILSEQ;
        return nullptr;
    }
    const std::string_view narrowMode(mode);
    return _wfopen(wide.c_str(), std::wstring(narrowMode.begin(), narrowMode.end()).c_str());
}

std::string ErrorText(const std::error_code& cause)
{
    // The C runtime's errno texts are ASCII; the system's come in the ANSI
    // code page unless asked for in UTF-16.
    if (cause.category() == std::system_category())
        return widetext::SystemErrorText(static_cast<unsigned long>(cause.value()));
    return cause.message();
}

} // namespace utf8file
