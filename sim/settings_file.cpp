/*
 * Converts a settings block to and from a text file of big-endian words, giving up on the first
 * line that is missing or does not parse.
 */
#include "sim/settings_file.h"

#include <cstdio>
#include <fstream>

#include "link/frame.h"
#include "sim/option_text.h"

namespace sim {
namespace {

constexpr int kWords = kSettingsBlockSize / 4;

} // namespace

std::optional<SettingsBlock> LoadSettingsFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    SettingsBlock block{};
    std::string line;
    // Lines after the last word are not read, so extra text there does no harm.
    for (int word = 0; word < kWords; ++word) {
        if (!std::getline(in, line))
            return std::nullopt;
        const std::optional<uint32_t> value = ParseNumber(line, 0xFFFFFFFFu);
        if (!value)
            return std::nullopt;
        // The text 0x01020304 becomes the bytes 01 02 03 04.
        PutBigEndian32(block.data() + 4 * word, *value);
    }
    return block;
}

// Written beside the file and renamed over it, so a run stopped half-way
// never leaves a truncated block for the next one.
bool SaveSettingsFile(const std::string& path, const SettingsBlock& block)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (int word = 0; word < kWords; ++word) {
            char line[16];
            std::snprintf(line, sizeof line, "0x%08X\n", static_cast<unsigned>(GetBigEndian32(block.data() + 4 * word)));
            out << line;
        }
        // Flushing brings a write error to light before the rename, so the old file stays in
        // place; the scope then closes the stream.
        if (!out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace sim
