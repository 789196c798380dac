#pragma once
#include <cstdint>

class CSerialPort;

inline constexpr uint8_t kProductCodeRepeater = 0xC1;
inline constexpr uint8_t kFirmwareApplication = 0xA1;
inline constexpr uint8_t kFirmwareBoot = 0xB1;

struct DeviceIdentity {
    uint8_t versionMajor = 0;
    uint8_t versionMinor = 0;
    uint8_t productCode = 0;
    uint8_t firmwareKind = 0;
};

enum class IdentityOutcome { Application, Boot, NoAnswer, OtherProduct };

uint16_t ReadIdentification(CSerialPort& port, DeviceIdentity& identity, uint16_t& dataLength);
IdentityOutcome ClassifyIdentity(uint16_t result, uint16_t dataLength, const DeviceIdentity& identity);
