#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>

namespace orvalenctl {

// A settings file is well under 1 KiB; anything past this is not one.
inline constexpr size_t kSettingsFileCap = 64 * 1024;

// Why an input was not taken.
enum class InputProblem { None, Unreadable, Directory, NotRegularFile, TooLarge };

struct InputRefusal {
    InputProblem problem = InputProblem::None;
    std::string message; // what is wrong, naming the input; empty when it was read
    std::string reason;  // the system's words when it could not be read, else empty
};

// Reads the whole of a small input: a regular file, or `in` for "-". A FIFO,
// a device or a folder is refused before it is opened, so nothing can block
// or run on for ever, and at most `cap` bytes are taken. Fills `text`, or
// says what is wrong, naming the input as `what`.
InputRefusal ReadBoundedInput(const std::string& path, std::istream& in, size_t cap, const std::string& what,
                              std::string& text);

} // namespace orvalenctl
