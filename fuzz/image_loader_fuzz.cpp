// The image loader on files of any length and content, and the file
// dialog's folder rule on any path text. A raw image must be the file's
// bytes padded with 0xFF to a whole word, and it is accepted exactly when
// its length is in range, its first word points into RAM and its second at
// a Thumb address inside it.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "link/flash_commands.h"
#include "update/image_file.h"
#include "update/image_format.h"

namespace {

const std::string& ScratchFile()
{
    static const std::string path = [] {
        char folder[] = "/tmp/orvalen-image-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        return std::string(folder) + "/image.bin";
    }();
    return path;
}

uint32_t Word(const std::vector<uint8_t>& file, size_t at)
{
    return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) | (uint32_t{file[at + 3]} << 24);
}

ImageLoadCode ExpectedCode(const std::vector<uint8_t>& file)
{
    if (file.empty())
        return ImageEmpty;
    if (file.size() < kImageLengthMin)
        return ImageTooSmall;
    if (file.size() > kImageLengthMax)
        return ImageTooLarge;
    if ((Word(file, 0) & 0x2FFE0000u) != 0x20000000u)
        return ImageBadFormat;
    const uint32_t reset = Word(file, 4);
    const uint32_t padded = (static_cast<uint32_t>(file.size()) + 3) & ~3u;
    const bool inside = (reset & 1) != 0 && (reset & ~1u) >= 0x08004000u && (reset & ~1u) - 0x08004000u < padded;
    return inside ? ImageOk : ImageBadResetHandler;
}

void CheckFolderRule(const std::string& path)
{
    const std::string folder = FolderOfPath(path);
    FUZZ_CHECK(folder.empty() || path.compare(0, folder.size(), folder) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    // Mostly around the limits, sometimes anywhere up to twice the largest.
    uint32_t length = 0;
    switch (in.Below(4)) {
    case 0: length = kImageLengthMin - 8 + in.Below(16); break;
    case 1: length = kImageLengthMax - 8 + in.Below(16); break;
    case 2: length = in.Below(64); break;
    default: length = in.Below(2 * kImageLengthMax); break;
    }
    const auto pattern = in.Rest();
    std::vector<uint8_t> file(length, 0);
    for (uint32_t i = 0; i < length && !pattern.empty(); ++i)
        file[i] = pattern[i % pattern.size()];
    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        FUZZ_CHECK(out.good());
    }

    ClearImageBuffer();
    const ImageLoadResult loaded = LoadFirmwareImage(ScratchFile());
    // A toolchain's file is checked by its own reader's target; here only
    // that it is told apart from a raw image exactly when the raw rules fail.
    const ImageFormat format = ImageFormatOf(std::span<const uint8_t>(file).first(std::min<size_t>(file.size(), 4)));
    FUZZ_CHECK(loaded.format == format);
    if (format != ImageFormat::Raw) {
        FUZZ_CHECK(file.size() < 4 || ExpectedCode(file) != ImageOk);
        if (loaded.code != ImageOk)
            FUZZ_CHECK(loaded.paddedLength == 0);
        CheckFolderRule(std::string(pattern.begin(), pattern.end()));
        return 0;
    }
    FUZZ_CHECK(loaded.code == ExpectedCode(file));
    if (loaded.code == ImageOk) {
        FUZZ_CHECK(loaded.paddedLength == ((length + 3) & ~3u));
        FUZZ_CHECK(std::equal(file.begin(), file.end(), g_imageBuffer.begin()));
        for (uint32_t i = length; i < loaded.paddedLength; ++i)
            FUZZ_CHECK(g_imageBuffer[i] == 0xFF);
    } else {
        FUZZ_CHECK(loaded.paddedLength == 0);
    }

    CheckFolderRule(std::string(pattern.begin(), pattern.end()));
    return 0;
}
