/*
 * Gives each update step its fixed name through a switch that has no default.
 */
#include "update/update_step.h"

const char* UpdateStepName(UpdateStep step)
{
    switch (step) {
    case UpdateStep::CheckRunning:
        return "check-running";
    case UpdateStep::CallBoot:
        return "call-boot";
    case UpdateStep::CheckBoot:
        return "check-boot";
    case UpdateStep::Prepare:
        return "prepare";
    case UpdateStep::Erase:
        return "erase";
    case UpdateStep::Write:
        return "write";
    case UpdateStep::Finish:
        return "finish";
    // Leaves the switch, so the last return also serves a value outside the enum.
    case UpdateStep::CheckApp:
        break;
    }
    return "check-app";
}
