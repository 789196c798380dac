#include "update/image_file.h"

#include <filesystem>
#include <system_error>

#include "files/utf8_file.h"
#include "link/flash_commands.h"
#include "update/image_reader.h"

std::array<uint8_t, kImageBufferSize> g_imageBuffer = [] {
    std::array<uint8_t, kImageBufferSize> erased{};
    erased.fill(0xFF);
    return erased;
}();
uint32_t g_imageLength = 0;

namespace {

// The image starts with the application's vector table, whose first word is
// the initial stack pointer: it must point into the controller's RAM.
constexpr uint32_t kStackPointerMask = 0x2FFE0000;
constexpr uint32_t kStackPointerRam = 0x20000000;

uint32_t LittleEndian32(const uint8_t* in)
{
    return uint32_t{in[0]} | (uint32_t{in[1]} << 8) | (uint32_t{in[2]} << 16) | (uint32_t{in[3]} << 24);
}

ImageLoadCode JudgeLength(uint64_t length)
{
    if (length == 0)
        return ImageEmpty;
    if (length >= (uint64_t{1} << 32))
        return ImageTooLarge;
    if (length < kImageLengthMin)
        return ImageTooSmall;
    if (length > kImageLengthMax)
        return ImageTooLarge;
    return ImageOk;
}

enum class Entry { Missing, Folder, Other };

Entry EntryAt(const std::string& path)
{
    std::filesystem::path native;
    std::error_code error;
    if (!utf8file::FileSystemPath(path, native))
        return Entry::Missing;
    const auto status = std::filesystem::status(native, error);
    if (error || !std::filesystem::exists(status))
        return Entry::Missing;
    return std::filesystem::is_directory(status) ? Entry::Folder : Entry::Other;
}

std::string BeforeLastSeparator(const std::string& path)
{
    // UTF-8 never uses a separator's byte inside a multibyte character, so a
    // byte search cannot split one.
    constexpr const char* kSeparators = std::filesystem::path::preferred_separator == '\\' ? "\\/" : "/";
    const auto separator = path.find_last_of(kSeparators);
    return separator == std::string::npos ? std::string{} : path.substr(0, separator);
}

} // namespace

void ClearImageBuffer()
{
    g_imageBuffer.fill(0xFF);
    g_imageLength = 0;
}

ImageLoadResult LoadFirmwareImage(const std::string& path)
{
    ImageReader file(path);
    if (!file.IsOpen())
        return {ImageOpenFailed, 0, file.OpenCause()};
    const uint64_t length = file.Length();
    if (const auto code = JudgeLength(length); code != ImageOk)
        return {code, 0};
    const uint64_t read = file.ReadAll(g_imageBuffer.data(), length);
    // A file that changed while it was read is no longer the one judged.
    if (!file.EndReading())
        return {ImageOpenFailed, 0, ImageOpenCause::Changed};
    if (read < length)
        return {ImageReadShort, 0};
    if ((LittleEndian32(g_imageBuffer.data()) & kStackPointerMask) != kStackPointerRam)
        return {ImageBadFormat, 0};
    // The bytes added by rounding are the 0xFF the buffer was cleared to.
    return {ImageOk, static_cast<uint32_t>((length + 3) & ~uint64_t{3})};
}

std::string FolderOfPath(const std::string& path)
{
    switch (EntryAt(path)) {
    case Entry::Folder:
        return path;
    case Entry::Other:
        return BeforeLastSeparator(path);
    case Entry::Missing:
        break;
    }
    const auto parent = BeforeLastSeparator(path);
    if (parent.empty() || EntryAt(parent) == Entry::Missing)
        return {};
    return parent;
}
