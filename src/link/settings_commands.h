#pragma once
#include <array>
#include <cstdint>

#include "link/protocol.h"

class CSerialPort;

inline constexpr uint16_t kSettingsBlockSize = 28;
using SettingsBlock = std::array<uint8_t, kSettingsBlockSize>;
// The block holds the six User BPS words, then the ConfigWord.
inline constexpr uint16_t kConfigWordOffset = 6 * 4;

inline constexpr uint32_t kDefaultsConfigWord = 0x5890C9F4;
// All six User BPS words 0 and the defaults ConfigWord.
SettingsBlock DefaultsSettingsBlock();

// On Ok fill `block` / `status` (0 = done); otherwise leave them as they were.
CommandResult ReadSettings(CSerialPort& port, SettingsBlock& block);
CommandResult WriteSettings(CSerialPort& port, const SettingsBlock& block, uint8_t& status);
