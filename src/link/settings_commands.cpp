#include "settings_commands.h"

#include "frame.h"
#include "protocol.h"

SettingsBlock DefaultsSettingsBlock()
{
    SettingsBlock block{};
    PutBigEndian32(block.data() + 24, kDefaultsConfigWord);
    return block;
}

uint16_t ReadSettings(CSerialPort& port, SettingsBlock& block, uint16_t& dataLength)
{
    SettingsBlock data{};
    uint16_t length = 0;
    const uint16_t result = RunTransaction(port, Command::ReadSettings, nullptr, 0, data.data(), length);
    if (result != ResultOk)
        return result;
    block = data;
    dataLength = length;
    return result;
}

uint16_t WriteSettings(CSerialPort& port, const SettingsBlock& block, uint8_t& status, uint16_t& dataLength)
{
    uint8_t data[1];
    uint16_t length = 0;
    const uint16_t result = RunTransaction(port, Command::WriteSettings, block.data(), kSettingsBlockSize, data, length);
    if (result != ResultOk)
        return result;
    status = data[0];
    dataLength = length;
    return result;
}
