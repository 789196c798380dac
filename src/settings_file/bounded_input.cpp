#include "settings_file/bounded_input.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>

#include "files/utf8_file.h"

namespace settingsfile {

namespace {

// Takes at most cap + 1 bytes, enough to tell an input that is too long.
bool ReadAtMost(std::istream& stream, size_t cap, std::string& text)
{
    text.assign(cap + 1, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(stream.gcount()));
    return !stream.bad();
}

} // namespace

InputRefusal ReadBoundedInput(const std::string& path, std::istream& in, size_t cap, std::string& text)
{
    if (path == "-") {
        if (!ReadAtMost(in, cap, text))
            return {InputProblem::Unreadable, {}};
        return text.size() > cap ? InputRefusal{InputProblem::TooLarge, {}} : InputRefusal{};
    }
    std::filesystem::path native;
    if (!utf8file::FileSystemPath(path, native))
        return {InputProblem::Unreadable, std::make_error_code(std::errc::illegal_byte_sequence)};
    std::error_code error;
    const auto status = std::filesystem::status(native, error);
    if (!error && !std::filesystem::exists(status))
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error)
        return {InputProblem::Unreadable, error};
    if (std::filesystem::is_directory(status))
        return {InputProblem::Directory, {}};
    if (!std::filesystem::is_regular_file(status))
        return {InputProblem::NotRegularFile, {}};
    // The stream keeps no reason of its own; a failed open or read leaves it
    // in errno (a file that exists but may not be read: permission denied).
    errno = 0;
    std::ifstream file(native, std::ios::binary);
    if (!file || !ReadAtMost(file, cap, text))
        return {InputProblem::Unreadable, std::error_code(errno, std::generic_category())};
    return text.size() > cap ? InputRefusal{InputProblem::TooLarge, {}} : InputRefusal{};
}

} // namespace settingsfile
