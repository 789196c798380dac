#pragma once
#include <cstdint>
#include <string>

// A file opened for reading the image, closed on destruction. The platform
// file decides how "opened" is judged; anything but a plain file is refused,
// because reading a pipe or a device could block or never end.
class ImageReader {
public:
    explicit ImageReader(const std::string& path);
    ~ImageReader();
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    bool IsOpen() const { return handle_ >= 0; }
    uint64_t Length() const { return length_; }
    // Reads up to `count` bytes from the start; returns how many arrived.
    uint64_t ReadAll(uint8_t* buffer, uint64_t count);

private:
    intptr_t handle_ = -1;
    uint64_t length_ = 0;
};
