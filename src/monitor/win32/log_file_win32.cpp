#include <windows.h>

#include "files/win32/wide_text.h"
#include "monitor/log_file.h"

using widetext::SystemErrorText;

LogFile::~LogFile()
{
    Close();
}

bool LogFile::Open(const std::string& path, LogFileMode mode)
{
    Close();
    std::wstring widePath;
    if (!widetext::WideFromUtf8(path, widePath)) {
        lastError_ = SystemErrorText(ERROR_NO_UNICODE_TRANSLATION);
        return false;
    }
    // No other writer is let in while it is open, so starting at the end once
    // keeps every line after what the file held.
    const bool append = mode == LogFileMode::Append;
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE && append && !SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END)) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
    if (file == INVALID_HANDLE_VALUE) {
        lastError_ = SystemErrorText(GetLastError());
        return false;
    }
    handle_.file = file;
    lastError_.clear();
    return true;
}

bool LogFile::Append(std::string_view line)
{
    if (!IsOpen())
        return false;
    buffer_.assign(line);
    buffer_ += '\n'; // one line end on every system, so one parser reads every log
    DWORD written = 0;
    if (!WriteFile(handle_.file, buffer_.data(), static_cast<DWORD>(buffer_.size()), &written, nullptr) ||
        written != buffer_.size() || !FlushFileBuffers(handle_.file)) {
        lastError_ = SystemErrorText(GetLastError());
        return false;
    }
    return true;
}

void LogFile::Close()
{
    if (!IsOpen())
        return;
    CloseHandle(handle_.file);
    handle_.file = nullptr;
}
