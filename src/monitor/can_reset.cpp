#include "can_reset.h"

#include "protocol.h"
#include "texts_monitor.h"

CommandReport JudgeCanReset(uint16_t result, uint16_t dataLength, uint8_t status)
{
    if (result == ResultOk && dataLength == 1 && status == 0)
        return {kTextCanResetOk, false};
    if (result == ResultNoAnswer)
        return {kTextDeviceNoAnswer, true};
    return {kTextCanResetFailed, true};
}
