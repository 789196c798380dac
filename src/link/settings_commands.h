#pragma once
#include <array>
#include <cstdint>

class CSerialPort;

inline constexpr uint16_t kSettingsBlockSize = 28;
using SettingsBlock = std::array<uint8_t, kSettingsBlockSize>;

inline constexpr uint32_t kDefaultsConfigWord = 0x5890C9F4;
// All six User BPS words 0 and the defaults ConfigWord.
SettingsBlock DefaultsSettingsBlock();

uint16_t ReadSettings(CSerialPort& port, SettingsBlock& block, uint16_t& dataLength);
uint16_t WriteSettings(CSerialPort& port, const SettingsBlock& block, uint8_t& status, uint16_t& dataLength);
