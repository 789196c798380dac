#include "cli/flash_failure.h"

#include "cli/device_port.h"

#include <cstdio>

namespace orvalenctl {

namespace {

bool IsIdentityCheck(const std::string& stepText)
{
    const UpdateTexts& texts = kUpdateTextsEnglish;
    for (const char* check : {texts.checkRunningFailed, texts.checkBootFailed, texts.checkAppFailed}) {
        if (stepText == check)
            return true;
    }
    return false;
}

// What went wrong in the failing step, without the step.
FlashFailure FlashCause(const UpdateOutcome& outcome, const std::string& portPath, const std::string& step)
{
    const DeviceIdentity& identity = outcome.answeredIdentity;
    switch (outcome.failedExchange) {
    case CommandResult::NoAnswer:
        return {ErrorKind::NoAnswer, "no answer"};
    case CommandResult::BadAnswer:
        return {ErrorKind::BadAnswer, "bad answer (damaged or incomplete)"};
    case CommandResult::BadHeader:
        return {ErrorKind::ForeignAnswer, "foreign answer (from another address or command)"};
    case CommandResult::BadArgument:
        return {ErrorKind::Refused, "refused before sending"};
    case CommandResult::Ok:
        break;
    }
    if (!IsIdentityCheck(step))
        return {ErrorKind::Refused, "refused by the repeater"};
    if (ClassifyIdentity(CommandResult::Ok, identity) == IdentityOutcome::OtherProduct)
        return {ErrorKind::NotThisProduct, "the device on " + portPath + " is not an Orvalen repeater (" +
                                               IdentityCodes(identity) + "); check that the right port is chosen"};
    return {ErrorKind::Refused, "the repeater runs the other firmware (" + IdentityCodes(identity) + ")"};
}

} // namespace

FlashFailure DescribeFlashFailure(const UpdateOutcome& outcome, const std::string& portPath)
{
    if (outcome.stopped)
        return {ErrorKind::Interrupted, "stopped by Ctrl+C during the firmware update; the repeater may wait in its "
                                        "boot firmware for the update to be run again"};
    // A failed packet names no step; it happened while the flash was written.
    const std::string step =
        outcome.updateErrorText.empty() ? kUpdateTextsEnglish.flashingFailed : outcome.updateErrorText;
    FlashFailure failure = FlashCause(outcome, portPath, step);
    std::string where = step;
    if (outcome.failedWriting) {
        char block[40];
        std::snprintf(block, sizeof block, " at block 0x%08X", static_cast<unsigned>(outcome.failedBlockAddress));
        where += block;
    }
    failure.step = step;
    failure.text = where + ": " + failure.text;
    return failure;
}

} // namespace orvalenctl
