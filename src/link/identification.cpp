/*
 * Asks a device for its identity in one transaction and sorts the reply into an outcome; the
 * caller passes both the result and the identity on to the second step.
 */
#include "link/identification.h"

CommandResult ReadIdentification(CSerialPort& port, DeviceIdentity& identity)
{
    const CommandAnswer answer = RunTransaction(port, Command::ReadIdentification);
    if (answer.result == CommandResult::Ok) {
        const auto& data = answer.data;
        identity = DeviceIdentity{data[0], data[1], data[2], data[3]};
    }
    return answer.result;
}

IdentityOutcome ClassifyIdentity(CommandResult result, const DeviceIdentity& identity)
{
    if (result == CommandResult::NoAnswer)
        return IdentityOutcome::NoAnswer;
    // An answer that came but was not judged Ok lands here too, before its identity is looked at.
    if (result != CommandResult::Ok || identity.productCode != kProductCodeRepeater)
        return IdentityOutcome::OtherProduct;
    if (identity.firmwareKind == kFirmwareApplication)
        return IdentityOutcome::Application;
    if (identity.firmwareKind == kFirmwareBoot)
        return IdentityOutcome::Boot;
    return IdentityOutcome::OtherProduct;
}
