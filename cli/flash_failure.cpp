/*
 * Turns an update that failed or was stopped into an error kind and a sentence for the user.
 * DescribeFlashFailure deals with a stop first, then takes the cause from FlashCause and puts the
 * failed step and block in front of it. Nothing here tests for success, so the outcome must not be
 * a successful one.
 */
#include "cli/flash_failure.h"

#include "cli/device_port.h"
#include "cli/words.h"
#include "update/update_step_words.h"

#include <cstdio>

namespace orvalenctl {

namespace {

// In these steps an exchange can go through and the step still fail, because of who answered.
bool IsIdentityCheck(UpdateStep step)
{
    return step == UpdateStep::CheckRunning || step == UpdateStep::CheckBoot || step == UpdateStep::CheckApp;
}

// What went wrong in the failing step, without the step.
FlashFailure FlashCause(const UpdateOutcome& outcome, const std::string& portPath, UpdateStep step)
{
    const DeviceIdentity& identity = outcome.answeredIdentity;
    // The exchange is judged first, since answeredIdentity is worth reading only when it went
    // through. BadArgument is set apart and counts as Refused.
    if (const CommandResult exchange = outcome.failedExchange; exchange != CommandResult::Ok)
        return {exchange == CommandResult::BadArgument ? ErrorKind::Refused : ErrorKindOf(exchange),
                ExchangeLabel(exchange)};
    if (!IsIdentityCheck(step))
        return {ErrorKind::Refused, "refused by the repeater"};
    // Ok is passed because a failed exchange has already returned, so the identity alone decides.
    if (ClassifyIdentity(CommandResult::Ok, identity) == IdentityOutcome::OtherProduct)
        return {ErrorKind::NotThisProduct, "the device on " + portPath + " is not an Orvalen repeater (" +
                                               IdentityCodes(identity) + "); check that the right port is chosen"};
    return {ErrorKind::Refused, "the repeater runs the other firmware (" + IdentityCodes(identity) + ")"};
}

} // namespace

FlashFailure DescribeFlashFailure(const UpdateOutcome& outcome, const std::string& portPath)
{
    if (outcome.end == UpdateEnd::Stopped)
        return {ErrorKind::Interrupted, "stopped by Ctrl+C during the firmware update; the repeater may wait in its "
                                        "boot firmware for the update to be run again"};
    // An outcome without a step is described as a failure of the first check.
    const UpdateStep step = outcome.step.value_or(UpdateStep::CheckRunning);
    FlashFailure failure = FlashCause(outcome, portPath, step);
    std::string where = StepFailedText(kUpdateTextsEnglish, step);
    if (outcome.failedWriting) {
        char block[40];
        // The text takes 20 characters and a terminator, so 40 bytes are enough.
        std::snprintf(block, sizeof block, " at block 0x%08X", static_cast<unsigned>(outcome.failedBlockAddress));
        where += block;
    }
    failure.text = where + ": " + failure.text;
    if (outcome.failedExchange == CommandResult::PortLost)
        failure.text += step == UpdateStep::CheckRunning
                            ? "; plug the adapter back in and run the flash again"
                            : "; the repeater waits in its boot firmware: plug the adapter back in and run the "
                              "flash again";
    return failure;
}

} // namespace orvalenctl
