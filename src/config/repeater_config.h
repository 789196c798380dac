#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "config/bps_setup.h"
#include "link/settings_commands.h"

inline constexpr int kUserBpsCount = 6;
inline constexpr int kCan1BpsIndexCount = 16;
inline constexpr int32_t kCan1BpsIndexFirstUser = 10; // User BPS 1; 15 is User BPS 6
inline constexpr int32_t kCan1BpsIndexMax = 15;

inline constexpr uint16_t kDefaultTxMailboxCount = 1;
inline constexpr uint16_t kDefaultTxTimeoutMs = 500;
inline constexpr uint16_t kDefaultRxBufferCount = 50;
inline constexpr int32_t kDefaultUseDifferentBps = 0;
inline constexpr int32_t kDefaultCan1BpsIndex = 5; // 125 kbit/s

inline constexpr uint16_t kTxTimeoutMsMin = 200;
inline constexpr uint16_t kTxTimeoutMsMax = 1000;
inline constexpr uint16_t kRxBufferCountMin = 50;
inline constexpr uint16_t kRxBufferCountMax = 500;
inline constexpr uint16_t kTxMailboxCountMin = 1;
inline constexpr uint16_t kTxMailboxCountMax = 3;

// Everything the user sets, as the main window keeps it for the whole run.
struct RepeaterConfig {
    std::string portName;
    uint16_t txMailboxCount = kDefaultTxMailboxCount;
    uint16_t txTimeoutMs = kDefaultTxTimeoutMs;
    uint16_t rxBufferCount = kDefaultRxBufferCount;
    int32_t useDifferentBps = kDefaultUseDifferentBps; // any non-zero value counts as set
    int32_t can1BpsIndex = kDefaultCan1BpsIndex;       // 0..9 fixed rates, 10..15 User BPS 1..6
    std::string imagePath;
    std::array<UserBpsSetup, kUserBpsCount> userBps{};
};

// --- the settings block exchanged with the device ---

uint32_t EncodeConfigWord(const RepeaterConfig& config);
SettingsBlock BuildSettingsBlock(const RepeaterConfig& config);

// Takes the fields of a ConfigWord read from the device, clamped into range.
void ApplyConfigWord(RepeaterConfig& config, uint32_t configWord);
// The six User BPS words (unset or invalid ones become 0) and the ConfigWord.
void ApplySettingsBlock(RepeaterConfig& config, const SettingsBlock& block);

// --- clamps shared by the device read, the profile and the panel ---

// A word from outside (device, profile) kept only when set and valid, else 0;
// also the value the profile stores for an entry.
UserBpsSetup UserBpsOrEmpty(uint32_t word);
uint16_t ClampTxMailboxCount(uint32_t count);
uint16_t ClampTxTimeoutMs(uint32_t timeoutMs);
uint16_t ClampRxBufferCount(uint32_t count);

// The User BPS entry (1..6) CAN1 is set to run on while it is empty; 0 when
// CAN1 shares CAN0's rate, uses a fixed rate, or its entry holds a setting.
int MissingCan1UserBpsEntry(const RepeaterConfig& config);

// --- loading from the profile ---

// The integers as the profile stores them (32-bit numbers) before any clamp;
// missing keys take these defaults.
struct ProfileNumbers {
    uint32_t txMailboxCount = kDefaultTxMailboxCount;
    uint32_t txTimeoutMs = kDefaultTxTimeoutMs;
    uint32_t rxBufferCount = kDefaultRxBufferCount;
    uint32_t useDifferentBps = kDefaultUseDifferentBps;
    uint32_t can1BpsIndex = kDefaultCan1BpsIndex;
    std::array<uint32_t, kUserBpsCount> userBps{};
};

// Fills the numeric fields of `config` from the profile's numbers: the three
// counts cut to 16 bits and clamped, the CAN1 index brought into 0..15,
// invalid User BPS words emptied, and CAN1 moved back to the default rate when
// it would run on an empty User BPS entry. Texts are left alone.
void ApplyProfileNumbers(RepeaterConfig& config, const ProfileNumbers& numbers);
int32_t ClampCan1BpsIndexFromProfile(int32_t index);

// --- collecting from the panel's controls ---

// A number taken from an edit, with whether it had to be corrected (the panel
// then shows the corrected value when asked to write it back).
struct CollectedNumber {
    uint16_t value = 0;
    bool corrected = false;
};

// The edit's value cut toward zero and to its low 16 bits, then clamped; a
// negative value thereby lands above the upper limit.
CollectedNumber CollectTxTimeoutMs(double editValue);
CollectedNumber CollectRxBufferCount(double editValue);

// List position 0 is "Min Used" (1 mailbox); anything else, also no
// selection (-1), is "Max Used" (3).
uint16_t TxMailboxCountFromListPosition(int position);
// -1 for no selection passes through; 16 or more becomes 15.
int32_t Can1BpsIndexFromListPosition(int position);
