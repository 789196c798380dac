/*
 * Turns the bytes of a request into a short label: the codes in hex, the command's name, and for
 * two flash steps a number from the parameters. CommandName reads the codes, looks the command up
 * with FindCommand, and joins the results of NameOf and StepNumber. Requests too short for a field
 * lose only the part that needs it.
 */
#include "link/command_names.h"

#include <cstdio>

#include "link/frame.h"
#include "link/protocol.h"

namespace {

struct NamedCommand {
    const CommandSpec& command;
    const char* name;
};

const NamedCommand kNames[] = {
    {Command::ReadIdentification, "identification"},
    {Command::ReadStatusCounters, "status"},
    {Command::ReadSettings, "settings read"},
    {Command::WriteSettings, "settings write"},
    {Command::ResetCan, "CAN reset"},
    {Command::EnterBootLoader, "boot loader entry"},
    {Command::PrepareFlashUpdate, "flash prepare"},
    {Command::EraseFlash, "flash erase"},
    {Command::SendFlashPacket, "flash packet"},
    {Command::WriteFlashBlock, "flash block write"},
    {Command::FinishAndRunApp, "flash finish"},
};
static_assert(std::size(kNames) == std::size(Command::kAll), "every command of the table has a name");

// The two codes together identify a command; all flash steps share one function code and differ in
// the sub-code.
bool Same(const CommandSpec& a, const CommandSpec& b)
{
    return a.functionCode == b.functionCode && a.subCode == b.subCode;
}

const char* NameOf(const CommandSpec& command)
{
    for (const NamedCommand& named : kNames) {
        if (Same(named.command, command))
            return named.name;
    }
    return "unknown";
}

// The step's own number, where it has one: which packet of the block, where
// the block goes.
std::string StepNumber(const CommandSpec& command, std::span<const uint8_t> request)
{
    // The size test comes first because subspan with an offset beyond the end is undefined.
    const std::span<const uint8_t> parameters =
        request.size() > kFlashPayloadOffset ? request.subspan(kFlashPayloadOffset) : std::span<const uint8_t>();
    if (Same(command, Command::SendFlashPacket) && !parameters.empty())
        return ' ' + std::to_string(parameters[0]);
    if (Same(command, Command::WriteFlashBlock) && parameters.size() >= 4) {
        // The address is big-endian: parameters 08 00 40 00 read as " at 0x08004000".
        const unsigned address = unsigned{parameters[0]} << 24 | unsigned{parameters[1]} << 16 |
                                 unsigned{parameters[2]} << 8 | parameters[3];
        char text[24];
        std::snprintf(text, sizeof text, " at 0x%08X", address);
        return text;
    }
    return {};
}

} // namespace

std::string CommandName(std::span<const uint8_t> request)
{
    if (request.size() <= kFunctionCodeOffset)
        return "?";
    const uint8_t function = request[kFunctionCodeOffset];
    // Only the flash function carries a sub-code; for others the byte at that offset is payload or
    // CRC and must not affect the lookup.
    const bool hasSubCode = function == Command::kFlashFunctionCode && request.size() > kSubCodeOffset;
    const int subCode = hasSubCode ? request[kSubCodeOffset] : kNoSubCode;
    char code[16];
    if (hasSubCode)
        std::snprintf(code, sizeof code, "0x%02X/0x%02X ", function, static_cast<unsigned>(subCode));
    else
        std::snprintf(code, sizeof code, "0x%02X ", function);
    // An unlisted pair still shows its codes, as in "0x7F unknown".
    const CommandSpec* command = FindCommand(function, subCode);
    if (command == nullptr)
        return std::string(code) + "unknown";
    return std::string(code) + NameOf(*command) + StepNumber(*command, request);
}
