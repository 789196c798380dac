// The image loader on files of any length and content, and the file
// dialog's folder rule on any path text. A loaded image must be the file's
// bytes padded with 0xFF to a whole word, and it is accepted exactly when
// its length is in range and its first word points into RAM.
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "link/flash_commands.h"
#include "update/image_file.h"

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

ImageLoadCode ExpectedCode(const std::vector<uint8_t>& file)
{
    if (file.empty())
        return ImageEmpty;
    if (file.size() < kImageLengthMin)
        return ImageTooSmall;
    if (file.size() > kImageLengthMax)
        return ImageTooLarge;
    const uint32_t stack = file[0] | (file[1] << 8) | (file[2] << 16) | (uint32_t{file[3]} << 24);
    return (stack & 0x2FFE0000u) == 0x20000000u ? ImageOk : ImageBadFormat;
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
