#include "update/image_reader.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

enum class Writers { None, Present, Unknown };

// A read lease is granted only while nobody has the file open for writing,
// in this process or another, and it keeps new writers out until released.
// The kernel grants it to the file's owner (or with CAP_LEASE); for anyone
// else the answer is Unknown and the check after reading has to do.
Writers TakeReadLease(int fd)
{
#if defined(F_SETLEASE)
    // A writer that opens anyway breaks the lease with a signal, SIGIO unless
    // told otherwise, which would end the program; SIGURG is ignored unless
    // asked for, and the check after reading still sees any change.
    if (fcntl(fd, F_SETSIG, SIGURG) != 0)
        return Writers::Unknown;
    if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        return Writers::None;
    return errno == EAGAIN || errno == EBUSY ? Writers::Present : Writers::Unknown;
#else
    (void)fd;
    return Writers::Unknown;
#endif
}

void ReleaseLease(int fd)
{
#if defined(F_SETLEASE)
    fcntl(fd, F_SETLEASE, F_UNLCK);
#else
    (void)fd;
#endif
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && SameTime(a.st_mtim, b.st_mtim);
}

ImageOpenCause CauseOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ImageOpenCause::Missing;
    case EACCES:
    case EPERM:
        return ImageOpenCause::NoPermission;
    case ELOOP:
        return ImageOpenCause::PathLoops;
    case ENAMETOOLONG:
        return ImageOpenCause::NameTooLong;
    default:
        return ImageOpenCause::Other;
    }
}

} // namespace

ImageReader::ImageReader(const std::string& path)
{
    // Opening a terminal or other device can have effects of its own (modem
    // lines raised), so only a plain file is opened at all.
    struct stat entry {};
    if (::stat(path.c_str(), &entry) != 0) {
        cause_ = CauseOf(errno);
        return;
    }
    cause_ = ImageOpenCause::NotAFile;
    if (!S_ISREG(entry.st_mode))
        return;
    // Checked again on the open file, which may have been swapped meanwhile;
    // non-blocking so that a FIFO put there cannot hold the open.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.IsValid()) {
        cause_ = CauseOf(errno);
        return;
    }
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    // A file still being written would be flashed as a fragment.
    const Writers writers = TakeReadLease(fd.Get());
    cause_ = ImageOpenCause::HeldByWriter;
    if (writers == Writers::Present)
        return;
    cause_ = ImageOpenCause::None;
    handle_.leased = writers == Writers::None;
    handle_.path = path;
    handle_.opened = info;
    handle_.fd = std::move(fd);
    length_ = static_cast<uint64_t>(info.st_size);
}

ImageReader::~ImageReader()
{
    if (handle_.leased)
        ReleaseLease(handle_.fd.Get());
}

uint64_t ImageReader::ReadAll(uint8_t* buffer, uint64_t count)
{
    uint64_t done = 0;
    while (IsOpen() && done < count) {
        const ssize_t got = ::read(handle_.fd.Get(), buffer + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<uint64_t>(got);
    }
    return done;
}

bool ImageReader::EndReading()
{
    if (!IsOpen())
        return false;
    struct stat now {};
    struct stat named {};
    const bool same = ::fstat(handle_.fd.Get(), &now) == 0 && SameFile(handle_.opened, now) &&
                      ::stat(handle_.path.c_str(), &named) == 0 && SameFile(handle_.opened, named);
    if (handle_.leased)
        ReleaseLease(handle_.fd.Get());
    handle_.leased = false;
    return same;
}
