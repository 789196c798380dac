#pragma once
#include <ostream>
#include <streambuf>
#include <string>

namespace orvalenctl {

// A console shows bytes in its own code page (949, 437, ...), so orvalenctl's
// UTF-8 would arrive there garbled: while a standard stream is a console,
// its text goes to the console as UTF-16 instead. Redirected into a file or
// a pipe the stream is left alone, and JSON stays the UTF-8 it is.
class ConsoleText : public std::streambuf {
public:
    // Takes over `stream` while it lives when `handle` (STD_OUTPUT_HANDLE,
    // STD_ERROR_HANDLE) is a console.
    ConsoleText(std::ostream& stream, unsigned long handle);
    ~ConsoleText() override;
    ConsoleText(const ConsoleText&) = delete;
    ConsoleText& operator=(const ConsoleText&) = delete;

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    // Writes the whole UTF-8 characters collected so far; a character cut
    // by the buffer's end waits for its remaining bytes.
    bool WriteWhole();

    std::ostream& stream_;
    void* console_ = nullptr;
    std::streambuf* previous_ = nullptr;
    std::string pending_;
};

} // namespace orvalenctl
