#include "image_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ImageReader::ImageReader(const std::string& path)
{
    // Opening a terminal or other device can have effects of its own (modem
    // lines raised), so only a plain file is opened at all.
    struct stat entry {};
    if (::stat(path.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return;
    // Checked again on the open file, which may have been swapped meanwhile;
    // non-blocking so that a FIFO put there cannot hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    handle_ = fd;
    length_ = static_cast<uint64_t>(info.st_size);
}

ImageReader::~ImageReader()
{
    if (IsOpen())
        ::close(static_cast<int>(handle_));
}

uint64_t ImageReader::ReadAll(uint8_t* buffer, uint64_t count)
{
    uint64_t done = 0;
    while (IsOpen() && done < count) {
        const ssize_t got = ::read(static_cast<int>(handle_), buffer + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<uint64_t>(got);
    }
    return done;
}
