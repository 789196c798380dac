/*
 * Loads a firmware image into the shared buffer and finds the folder a file dialog should start
 * in. Loading reads the head to recognise the format, then goes on with the same open reader: a
 * raw file is read straight into the buffer and checked there, while a toolchain file is read into
 * memory whole and placed from there. ClearImageBuffer has to come before a load, since the raw
 * path counts on 0xFF beyond the file's last byte.
 */
#include "update/image_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/utf8_file.h"
#include "link/flash_commands.h"
#include "update/image_place.h"
#include "update/image_reader.h"

// Starts out in the state ClearImageBuffer restores, with 0xFF as erased flash reads.
std::array<uint8_t, kImageBufferSize> g_imageBuffer = [] {
    std::array<uint8_t, kImageBufferSize> erased{};
    erased.fill(0xFF);
    return erased;
}();
uint32_t g_imageLength = 0;

namespace {

ImageLoadResult Outcome(ImageLoadCode code, ImageFormat format = ImageFormat::Raw,
                        ImageOpenCause cause = ImageOpenCause::None)
{
    ImageLoadResult result;
    result.code = code;
    result.cause = cause;
    result.format = format;
    return result;
}

ImageLoadCode JudgeLength(uint64_t length)
{
    // Tested ahead of the minimum so that an empty file is reported as empty, not as too small.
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

// The file's rest after its head, which is already read into `into`; false
// when the file changed meanwhile, `complete` false when it ended early.
bool ReadRest(ImageReader& file, uint64_t length, std::span<const uint8_t> head, uint8_t* into, bool& complete)
{
    std::copy(head.begin(), head.end(), into);
    const uint64_t read = head.size() + file.ReadAll(into + head.size(), length - head.size());
    complete = read == length;
    // A file that changed while it was read is no longer the one judged.
    return file.EndReading();
}

ImageLoadResult LoadRawImage(ImageReader& file, uint64_t length, std::span<const uint8_t> head)
{
    // ReadRest is not told how large its target is, so the length must be judged before a byte
    // goes into the fixed buffer.
    if (const auto code = JudgeLength(length); code != ImageOk)
        return Outcome(code);
    bool complete = false;
    // The change is tested before the short read, so a file found both changed and cut off is
    // reported as changed.
    if (!ReadRest(file, length, head, g_imageBuffer.data(), complete))
        return Outcome(ImageOpenFailed, ImageFormat::Raw, ImageOpenCause::Changed);
    if (!complete)
        return Outcome(ImageReadShort);
    // The bytes added by rounding are the 0xFF the buffer was cleared to.
    const uint32_t padded = PaddedLength(length);
    if (const auto code = CheckVectorTable(g_imageBuffer, padded); code != ImageOk) {
        ImageLoadResult refused = Outcome(code);
        // Only this code has a place to report; the others leave `fault` at its default.
        if (code == ImageBadResetHandler)
            refused.fault = ResetHandlerFault(g_imageBuffer);
        return refused;
    }
    ImageLoadResult loaded = Outcome(ImageOk);
    loaded.paddedLength = padded;
    return loaded;
}

// A toolchain's file is larger than its image (text, headers, debug
// information), so the raw length limits apply to the image it makes.
ImageLoadResult LoadToolchainImage(ImageReader& file, uint64_t length, ImageFormat format,
                                   std::span<const uint8_t> head)
{
    // Caps the allocation below, whose size comes straight from the file's length.
    if (length > kImageFileMax)
        return Outcome(ImageTooLarge, format);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    bool complete = false;
    if (!ReadRest(file, length, head, bytes.data(), complete))
        return Outcome(ImageOpenFailed, format, ImageOpenCause::Changed);
    if (!complete)
        return Outcome(ImageReadShort, format);
    return PlaceImageFile(format, bytes, g_imageBuffer);
}

enum class Entry { Missing, Folder, Other };

// A path that cannot be converted and a status query that fails both count as Missing, so the
// caller sees no error of its own. Other is whatever exists and is not a folder.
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

// The separator itself is dropped: "fw/app.hex" gives "fw", and a bare "app.hex" gives an empty
// string.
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
        return Outcome(ImageOpenFailed, ImageFormat::Raw, file.OpenCause());
    const uint64_t length = file.Length();
    if (length == 0)
        return Outcome(ImageEmpty);
    std::array<uint8_t, kImageFormatHeadLength> head{};
    // May yield fewer bytes than the head array holds when the file is short. The reader then
    // stands behind these bytes and is not rewound, so they are passed along and ReadRest copies
    // them in front of the rest.
    const auto headRead = static_cast<size_t>(file.ReadAll(head.data(), std::min<uint64_t>(length, head.size())));
    const ImageFormat format = ImageFormatOf({head.data(), headRead});
    if (format == ImageFormat::Raw)
        return LoadRawImage(file, length, {head.data(), headRead});
    return LoadToolchainImage(file, length, format, {head.data(), headRead});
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
    // A path that no longer exists can still point to a useful folder: with "fw/old.hex" deleted,
    // "fw" is returned if it is there. Only this one level is tried, and nothing further up.
    const auto parent = BeforeLastSeparator(path);
    if (parent.empty() || EntryAt(parent) == Entry::Missing)
        return {};
    return parent;
}
