/*
 * Opens an image file through Win32, takes its length and reads it into the caller's buffer. The
 * constructor ends either with a handle and a length or with a cause and no handle; reading and
 * closing first test whether the file is open.
 */
#include "update/image_reader.h"

#include <algorithm>
#include <string>
#include <windows.h>

#include "files/win32/wide_text.h"

namespace {

HANDLE FileOf(const ImageHandle& handle)
{
    return static_cast<HANDLE>(handle.file);
}

ImageOpenCause CauseOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ImageOpenCause::Missing;
    case ERROR_ACCESS_DENIED:
        return ImageOpenCause::NoPermission;
    case ERROR_SHARING_VIOLATION:
        return ImageOpenCause::HeldByWriter;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ImageOpenCause::PathLoops;
    case ERROR_FILENAME_EXCED_RANGE:
        return ImageOpenCause::NameTooLong;
    default:
        return ImageOpenCause::Other;
    }
}

} // namespace

ImageReader::ImageReader(const std::string& path)
{
    std::wstring widePath;
    if (!widetext::WideFromUtf8(path, widePath)) {
        cause_ = ImageOpenCause::Other;
        return;
    }
    // Not shared: nobody may change the image while it is being read.
    const HANDLE file =
        CreateFileW(widePath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Failure is INVALID_HANDLE_VALUE, not null; stored in handle_ it would count as open.
    if (file == INVALID_HANDLE_VALUE) {
        cause_ = CauseOf(GetLastError());
        return;
    }
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        // handle_ is not set yet, so the destructor would not close this file.
        CloseHandle(file);
        cause_ = ImageOpenCause::NotAFile;
        return;
    }
    handle_.file = file;
    length_ = static_cast<uint64_t>(size.QuadPart);
}

ImageReader::~ImageReader()
{
    if (IsOpen())
        CloseHandle(FileOf(handle_));
}

// Returns the bytes read, fewer than `count` when the file ends early or a read fails. ReadFile
// takes a 32-bit count, hence the chunks: 2.5 MiB is asked for as 1, 1 and 0.5 MiB.
uint64_t ImageReader::ReadAll(uint8_t* buffer, uint64_t count)
{
    constexpr uint64_t kChunk = 1u << 20;
    uint64_t done = 0;
    while (IsOpen() && done < count) {
        DWORD got = 0;
        const auto want = static_cast<DWORD>((std::min)(count - done, kChunk));
        if (!ReadFile(FileOf(handle_), buffer + done, want, &got, nullptr) || got == 0)
            break;
        done += got;
    }
    return done;
}

// Nobody else could write while the file was open without sharing.
bool ImageReader::EndReading()
{
    return IsOpen();
}
