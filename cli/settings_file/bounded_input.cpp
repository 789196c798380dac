/*
 * Reads a whole file, or standard input for "-", into a string while holding at most one byte more
 * than the cap. A named path is converted and its type checked before it is opened, so that each
 * kind of refusal gets its own message. An InputRefusal with default values means that `text`
 * holds the complete input.
 */
#include "cli/settings_file/bounded_input.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>

#include "files/utf8_file.h"

namespace orvalenctl {

namespace {

// Takes at most cap + 1 bytes, enough to tell an input that is too long.
bool ReadAtMost(std::istream& stream, size_t cap, std::string& text)
{
    // With a cap of 1024 the buffer takes 1025 bytes: an input of 1024 ends with that size and
    // passes, while a longer one ends with 1025 and is refused by the caller's size check.
    text.assign(cap + 1, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(stream.gcount()));
    // A short input sets both eofbit and failbit, which is the normal case here; only badbit means
    // that reading itself failed.
    return !stream.bad();
}

InputRefusal TooLong(const std::string& what, size_t cap)
{
    return {InputProblem::TooLarge, what + " is larger than " + std::to_string(cap / 1024) + " KiB", {}};
}

InputRefusal Unreadable(const std::string& message, const std::string& reason = {})
{
    return {InputProblem::Unreadable, message + (reason.empty() ? "" : ": " + reason), reason};
}

} // namespace

InputRefusal ReadBoundedInput(const std::string& path, std::istream& in, size_t cap, const std::string& what,
                              std::string& text)
{
    if (path == "-") {
        if (!ReadAtMost(in, cap, text))
            return Unreadable("Cannot read " + what + " from standard input");
        return text.size() > cap ? TooLong(what + " on standard input", cap) : InputRefusal{};
    }
    const std::string named = what + " " + path;
    std::filesystem::path native;
    if (!utf8file::FileSystemPath(path, native))
        return Unreadable("Cannot read " + named, std::make_error_code(std::errc::illegal_byte_sequence).message());
    std::error_code error;
    const auto status = std::filesystem::status(native, error);
    // A missing file may come back as a status without an error code, so one is set here to give
    // the message its reason.
    if (!error && !std::filesystem::exists(status))
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error)
        return Unreadable("Cannot read " + named, error.message());
    if (std::filesystem::is_directory(status))
        return {InputProblem::Directory, "Cannot read " + named + ": it is a directory", {}};
    // Tested before the open, because opening a FIFO that has no writer would block.
    if (!std::filesystem::is_regular_file(status))
        return {InputProblem::NotRegularFile,
                "Cannot read " + named + ": it is not a regular file (give a file, or - for standard input)",
                {}};
    std::ifstream file(native, std::ios::binary);
    if (!file || !ReadAtMost(file, cap, text))
        return Unreadable("Cannot read " + named);
    return text.size() > cap ? TooLong(named, cap) : InputRefusal{};
}

} // namespace orvalenctl
