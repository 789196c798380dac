/*
 * Guards a port with a named file mapping that holds the owner's process id. The open handle in
 * `claim` is the claim itself: ClaimPort creates it, and it lasts until ReleasePortClaim closes it
 * or the process ends. Whoever finds the name taken reads the id from the mapping and looks up the
 * program's file name. Claiming and looking up must both build the name with ClaimName, or they
 * would miss each other.
 */
#include "link/win32/port_claim_win32.h"

#include <algorithm>
#include <cctype>
#include <windows.h>

namespace {

// COM names are the same in any case.
std::string ClaimName(const std::string& port)
{
    std::string upper = port;
    // "com5" and "COM5" must give one mapping name; the unsigned char keeps toupper defined for
    // bytes above 127.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return "Local\\Orvalen-port-" + upper;
}

std::string Utf8(const wchar_t* text, int length)
{
    // The first call only measures; with an explicit length no NUL is counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string ProgramOf(DWORD pid)
{
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr)
        return {};
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    const BOOL found = QueryFullProcessImageNameW(process, 0, path, &length);
    CloseHandle(process);
    if (!found)
        return {};
    const wchar_t* name = path + length;
    // Steps back to the last separator, so C:\tools\a.exe gives a.exe.
    while (name > path && name[-1] != L'\\' && name[-1] != L'/')
        --name;
    return Utf8(name, static_cast<int>(path + length - name));
}

PortHolder ReadHolder(HANDLE record)
{
    PortHolder holder;
    const void* view = MapViewOfFile(record, FILE_MAP_READ, 0, 0, sizeof(DWORD));
    if (view == nullptr)
        return holder;
    const DWORD pid = *static_cast<const DWORD*>(view);
    UnmapViewOfFile(view);
    holder.program = ProgramOf(pid);
    // The pid is passed on only with a program name, so a process that has ended or cannot be
    // opened leaves it 0.
    if (!holder.program.empty())
        holder.pid = static_cast<long>(pid);
    return holder;
}

bool WriteOwnPid(HANDLE record)
{
    void* view = MapViewOfFile(record, FILE_MAP_WRITE, 0, 0, sizeof(DWORD));
    if (view == nullptr)
        return false;
    *static_cast<DWORD*>(view) = GetCurrentProcessId();
    UnmapViewOfFile(view);
    return true;
}

} // namespace

bool ClaimPort(const std::string& name, void*& claim, PortHolder& holder)
{
    holder = {};
    claim = nullptr;
    const HANDLE record =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), ClaimName(name).c_str());
    if (record == nullptr)
        return true;
    // Creating a mapping whose name exists still succeeds and opens the existing one; only the
    // last error tells the two apart.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        holder = ReadHolder(record);
        // Keeping this handle would keep the name taken after the holder has gone.
        CloseHandle(record);
        return false;
    }
    if (WriteOwnPid(record))
        claim = record;
    else
        CloseHandle(record);
    return true;
}

void ReleasePortClaim(void*& claim)
{
    if (claim == nullptr)
        return;
    CloseHandle(static_cast<HANDLE>(claim));
    claim = nullptr;
}

PortHolder FindPortHolder(const std::string& name)
{
    // Opens without creating, so a lookup leaves no claim behind.
    const HANDLE record = OpenFileMappingA(FILE_MAP_READ, FALSE, ClaimName(name).c_str());
    if (record == nullptr)
        return {};
    PortHolder holder = ReadHolder(record);
    CloseHandle(record);
    return holder;
}
