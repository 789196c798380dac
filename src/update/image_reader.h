#pragma once
#include <cstdint>
#include <string>

#include "image_handle.h" // chosen per platform by the build
#include "update/image_file.h"

// A file opened for reading the image, closed on destruction. The platform
// file decides how "opened" is judged; anything but a plain file is refused,
// because reading a pipe or a device could block or never end, and so is a
// file that another program is still writing.
class ImageReader {
public:
    explicit ImageReader(const std::string& path);
    ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    bool IsOpen() const { return handle_.IsOpen(); }
    // Why it is not open; None when it is.
    ImageOpenCause OpenCause() const { return cause_; }
    uint64_t Length() const { return length_; }
    // Reads up to `count` bytes from the start; returns how many arrived.
    uint64_t ReadAll(uint8_t* buffer, uint64_t count);
    // Ends the reading and lets other writers in again. True when the path
    // still names the file that was opened and its size and modification
    // time are those it had when opened, so what was read is one whole file.
    bool EndReading();

private:
    ImageHandle handle_;
    uint64_t length_ = 0;
    ImageOpenCause cause_ = ImageOpenCause::None;
};
