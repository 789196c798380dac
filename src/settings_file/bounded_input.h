#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <system_error>

namespace settingsfile {

// A settings file is well under 1 KiB; anything past this is not one.
inline constexpr size_t kSettingsFileCap = 64 * 1024;

// Why an input was not taken.
enum class InputProblem { None, Unreadable, Directory, NotRegularFile, TooLarge };

struct InputRefusal {
    InputProblem problem = InputProblem::None;
    std::error_code cause; // the system's reason when it could not be read, when it gave one
};

// Reads the whole of a small input: a regular file, or `in` for "-". A FIFO,
// a device or a folder is refused before it is opened, so nothing can block
// or run on for ever, and at most `cap` bytes are taken. Fills `text`, or
// says what is wrong.
InputRefusal ReadBoundedInput(const std::string& path, std::istream& in, size_t cap, std::string& text);

} // namespace settingsfile
