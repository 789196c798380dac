/*
 * Maps a command's result and status byte to a message; anything but full success is an error.
 */
#include "can_reset.h"

#include "texts_monitor.h"

CommandReport JudgeCanReset(CommandResult result, uint8_t status)
{
    if (result == CommandResult::Ok && status == 0)
        return {kTextCanResetOk, false};
    if (result == CommandResult::NoAnswer)
        return {kTextDeviceNoAnswer, true};
    return {kTextCanResetFailed, true};
}
