// Loading the largest image (239616 bytes) from the page cache in each
// format a toolchain writes, side by side: the whole LoadFirmwareImage, as
// the window and orvalenctl call it. Goal: under 20 ms for the Intel HEX.
//
//   image_load_bench [rounds]   (20 by default; the median and the slowest)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/flash_commands.h"
#include "support/image_encodings.h"
#include "support/update_support.h"
#include "update/image_file.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string WriteFile(const std::filesystem::path& folder, const char* name, const std::vector<uint8_t>& bytes)
{
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const auto folder = std::filesystem::temp_directory_path() / "orvalen-image-load-bench";
    std::filesystem::create_directories(folder);
    const auto image = testsupport::MakeImage(kImageLengthMax, 42);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } files[] = {
        {"app.bin", image},
        {"app.hex", testsupport::Bytes(testsupport::ToIntelHex(image, kFlashApplicationStart))},
        {"app.srec", testsupport::Bytes(testsupport::ToSRecord(image, kFlashApplicationStart))},
        {"app.elf", testsupport::ToElf(image, kFlashApplicationStart)},
    };
    std::printf("%-9s %10s %10s %10s\n", "file", "bytes", "median ms", "max ms");
    int status = 0;
    for (const auto& file : files) {
        const std::string path = WriteFile(folder, file.name, file.bytes);
        std::vector<double> times;
        // The first load brings the file into the page cache and is not counted.
        for (int round = 0; round <= rounds; ++round) {
            ClearImageBuffer();
            const auto started = Clock::now();
            const ImageLoadResult loaded = LoadFirmwareImage(path);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            if (loaded.code != ImageOk || !std::equal(image.begin(), image.end(), g_imageBuffer.begin())) {
                std::printf("%s: not loaded as the image (code %d)\n", file.name, static_cast<int>(loaded.code));
                status = 1;
                break;
            }
            if (round > 0)
                times.push_back(ms);
        }
        if (times.empty())
            continue;
        std::sort(times.begin(), times.end());
        std::printf("%-9s %10zu %10.2f %10.2f\n", file.name, file.bytes.size(), times[times.size() / 2], times.back());
    }
    std::filesystem::remove_all(folder);
    return status;
}
