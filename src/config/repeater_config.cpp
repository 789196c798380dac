/*
 * Moves a RepeaterConfig to and from the repeater's settings block, and brings numbers from the
 * block, the profile and the dialog's edits into range. The block holds the user bit-timing words
 * first and one packed word with the remaining settings after them; encoding and decoding must
 * agree on every shift and mask. Values from all three sources pass through the same clamp
 * functions, and user words that are read in pass through UserBpsOrEmpty.
 */
#include "config/repeater_config.h"

#include <algorithm>
#include <cmath>

#include "link/frame.h"

namespace {

constexpr uint32_t kConfigWordMarkers = 0x08800000u; // bits 23 and 27, always sent set
// The packed word must directly follow the four-byte user entries; a changed entry count without a
// matching offset stops the build here.
static_assert(kConfigWordOffset == kUserBpsCount * 4);

// Clamps in 32 bits before narrowing; the other way round, 65537 would turn into 1 and miss the
// upper limit.
uint16_t ClampInto(uint32_t value, uint16_t low, uint16_t high)
{
    return static_cast<uint16_t>(std::clamp<uint32_t>(value, low, high));
}

// Low 16 bits of the edit's value cut toward zero, as two's complement; fmod
// keeps this exact and defined for any finite value.
uint32_t Low16BitsOfEditValue(double editValue)
{
    // Infinity and NaN have no integer value, so they count as 0 and are left to the clamp.
    if (!std::isfinite(editValue))
        return 0;
    double low = std::fmod(std::trunc(editValue), 65536.0);
    // fmod keeps the sign of its operand: −1.5 is cut to −1 and becomes 65535 here.
    if (low < 0)
        low += 65536.0;
    return static_cast<uint32_t>(low);
}

CollectedNumber CollectClamped(double editValue, uint16_t (*clamp)(uint32_t))
{
    const uint32_t raw = Low16BitsOfEditValue(editValue);
    const uint16_t value = clamp(raw);
    // The flag compares with the cut value, not the typed one, so it reports clamping alone;
    // decimals dropped by the cut do not set it.
    return {value, value != raw};
}

} // namespace

// Each value is masked to its width so that it cannot spill into a neighbour. Timeout 100, 200
// buffers, 1 mailbox, the flag off and index 2 give 0x28932064, markers included.
uint32_t EncodeConfigWord(const RepeaterConfig& config)
{
    return (uint32_t{config.txTimeoutMs} & 0x3FFu) | ((uint32_t{config.rxBufferCount} & 0x3FFu) << 10) |
           ((uint32_t{config.txMailboxCount} & 0x3u) << 20) | ((static_cast<uint32_t>(config.useDifferentBps) & 1u) << 26) |
           ((static_cast<uint32_t>(config.can1BpsIndex) & 0xFu) << 28) | kConfigWordMarkers;
}

SettingsBlock BuildSettingsBlock(const RepeaterConfig& config)
{
    SettingsBlock block{};
    for (int entry = 0; entry < kUserBpsCount; ++entry) {
        const UserBpsSetup word = config.userBps[entry];
        // An entry without its set flag goes out as 0, even if its other bits still hold
        // something.
        PutBigEndian32(block.data() + 4 * entry, IsBpsSet(word) ? word : 0u);
    }
    PutBigEndian32(block.data() + kConfigWordOffset, EncodeConfigWord(config));
    return block;
}

void ApplyConfigWord(RepeaterConfig& config, uint32_t configWord)
{
    // Ten bits can hold values outside the permitted range, so what is read is clamped like any
    // other input.
    config.txTimeoutMs = ClampTxTimeoutMs(configWord & 0x3FFu);
    config.rxBufferCount = ClampRxBufferCount((configWord >> 10) & 0x3FFu);
    config.txMailboxCount = ClampTxMailboxCount((configWord >> 20) & 0x3u);
    config.useDifferentBps = static_cast<int32_t>((configWord >> 26) & 1u);
    config.can1BpsIndex = static_cast<int32_t>(configWord >> 28);
}

void ApplySettingsBlock(RepeaterConfig& config, const SettingsBlock& block)
{
    // A CAN1 index that points at an empty entry is kept as read; MissingCan1UserBpsEntry can tell
    // the caller about it.
    for (int entry = 0; entry < kUserBpsCount; ++entry)
        config.userBps[entry] = UserBpsOrEmpty(GetBigEndian32(block.data() + 4 * entry));
    ApplyConfigWord(config, GetBigEndian32(block.data() + kConfigWordOffset));
}

UserBpsSetup UserBpsOrEmpty(uint32_t word)
{
    // The flag is tested separately because IsValidBpsSetup ignores it. An accepted word is
    // returned whole, with the bits outside the checked fields unchanged.
    return IsBpsSet(word) && IsValidBpsSetup(word) ? word : 0u;
}

uint16_t ClampTxMailboxCount(uint32_t count)
{
    return ClampInto(count, kTxMailboxCountMin, kTxMailboxCountMax);
}

uint16_t ClampTxTimeoutMs(uint32_t timeoutMs)
{
    return ClampInto(timeoutMs, kTxTimeoutMsMin, kTxTimeoutMsMax);
}

uint16_t ClampRxBufferCount(uint32_t count)
{
    return ClampInto(count, kRxBufferCountMin, kRxBufferCountMax);
}

// Returns the entry number counted from 1, leaving 0 to mean that nothing is missing. An index two
// past the first user index names entry 3, stored in userBps[2].
int MissingCan1UserBpsEntry(const RepeaterConfig& config)
{
    if (config.useDifferentBps == 0)
        return 0;
    if (config.can1BpsIndex < kCan1BpsIndexFirstUser || config.can1BpsIndex > kCan1BpsIndexMax)
        return 0;
    const int entry = config.can1BpsIndex - kCan1BpsIndexFirstUser + 1;
    return IsBpsSet(config.userBps[entry - 1]) ? 0 : entry;
}

int32_t ClampCan1BpsIndexFromProfile(int32_t index)
{
    // A negative index would leave the CAN1 list without a selection and be
    // sent as 15 (User BPS 6); the default rate is the sound reading of it.
    if (index < 0)
        return kDefaultCan1BpsIndex;
    return std::min(index, kCan1BpsIndexMax);
}

void ApplyProfileNumbers(RepeaterConfig& config, const ProfileNumbers& numbers)
{
    // The stored numbers are 32-bit; the record keeps the counts in 16 bits,
    // and the cut comes before the clamps.
    config.txMailboxCount = ClampTxMailboxCount(numbers.txMailboxCount & 0xFFFFu);
    config.txTimeoutMs = ClampTxTimeoutMs(numbers.txTimeoutMs & 0xFFFFu);
    config.rxBufferCount = ClampRxBufferCount(numbers.rxBufferCount & 0xFFFFu);
    config.useDifferentBps = static_cast<int32_t>(numbers.useDifferentBps);
    // The cast comes first so that a stored 0xFFFFFFFF is seen as −1 and falls back to the
    // default.
    config.can1BpsIndex = ClampCan1BpsIndexFromProfile(static_cast<int32_t>(numbers.can1BpsIndex));
    for (int entry = 0; entry < kUserBpsCount; ++entry)
        config.userBps[entry] = UserBpsOrEmpty(numbers.userBps[entry]);
    // Has to follow the loop above, since it looks at the entries just filled in. An entry dropped
    // there as invalid also counts as missing.
    if (MissingCan1UserBpsEntry(config) != 0) {
        config.can1BpsIndex = kDefaultCan1BpsIndex;
        config.useDifferentBps = 0;
    }
}

CollectedNumber CollectTxTimeoutMs(double editValue)
{
    return CollectClamped(editValue, ClampTxTimeoutMs);
}

CollectedNumber CollectRxBufferCount(double editValue)
{
    return CollectClamped(editValue, ClampRxBufferCount);
}

uint16_t TxMailboxCountFromListPosition(int position)
{
    // Every position other than 0 gives the maximum, including the −1 of a list without a
    // selection.
    return position == 0 ? kTxMailboxCountMin : kTxMailboxCountMax;
}

int32_t Can1BpsIndexFromListPosition(int position)
{
    // Positions are used as indexes directly, so the list must keep its items in index order.
    return std::min<int32_t>(position, kCan1BpsIndexMax);
}
