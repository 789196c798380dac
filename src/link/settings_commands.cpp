/*
 * Reads and writes the device's settings block over the serial port and builds the block of
 * defaults.
 */
#include "link/settings_commands.h"

#include <algorithm>

#include "link/frame.h"

// ReadSettings copies a whole block out of the answer, so the two sizes must agree.
static_assert(Command::ReadSettings.AnswerDataLength() == kSettingsBlockSize);

SettingsBlock DefaultsSettingsBlock()
{
    SettingsBlock block{};
    // The word fills bytes 24 to 27, the last four of the 28; the words before it stay 0.
    PutBigEndian32(block.data() + kConfigWordOffset, kDefaultsConfigWord);
    return block;
}

CommandResult ReadSettings(CSerialPort& port, SettingsBlock& block)
{
    const CommandAnswer answer = RunTransaction(port, Command::ReadSettings);
    if (answer.result == CommandResult::Ok)
        std::copy_n(answer.data.begin(), block.size(), block.begin());
    return answer.result;
}

CommandResult WriteSettings(CSerialPort& port, const SettingsBlock& block, uint8_t& status)
{
    return RunStatusCommand(port, Command::WriteSettings, block, status);
}
