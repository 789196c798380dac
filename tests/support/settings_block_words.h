#pragma once
#include <array>
#include <cstdint>

#include "link/frame.h"
#include "link/settings_commands.h"

// A settings block laid out word by word, independently of the record codec
// under test, and its words read back the same way.
namespace testsupport {

using UserBpsWords = std::array<uint32_t, 6>;

inline SettingsBlock BlockOf(const UserBpsWords& words, uint32_t configWord)
{
    SettingsBlock block{};
    for (size_t i = 0; i < words.size(); ++i)
        PutBigEndian32(block.data() + 4 * i, words[i]);
    PutBigEndian32(block.data() + 24, configWord);
    return block;
}

inline uint32_t ConfigWordOf(const SettingsBlock& block)
{
    return GetBigEndian32(block.data() + 24);
}

// Entry 1..6.
inline uint32_t UserBpsOf(const SettingsBlock& block, int entry)
{
    return GetBigEndian32(block.data() + 4 * (entry - 1));
}

} // namespace testsupport
