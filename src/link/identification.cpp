#include "identification.h"

#include "protocol.h"

uint16_t ReadIdentification(CSerialPort& port, DeviceIdentity& identity, uint16_t& dataLength)
{
    uint8_t data[4];
    uint16_t length = 0;
    const uint16_t result = RunTransaction(port, Command::ReadIdentification, nullptr, 0, data, length);
    if (result != ResultOk)
        return result;
    identity = DeviceIdentity{data[0], data[1], data[2], data[3]};
    dataLength = length;
    return result;
}

IdentityOutcome ClassifyIdentity(uint16_t result, uint16_t dataLength, const DeviceIdentity& identity)
{
    if (result == ResultNoAnswer)
        return IdentityOutcome::NoAnswer;
    if (result != ResultOk || dataLength != 4 || identity.productCode != kProductCodeRepeater)
        return IdentityOutcome::OtherProduct;
    if (identity.firmwareKind == kFirmwareApplication)
        return IdentityOutcome::Application;
    if (identity.firmwareKind == kFirmwareBoot)
        return IdentityOutcome::Boot;
    return IdentityOutcome::OtherProduct;
}
