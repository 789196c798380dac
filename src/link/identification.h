/*
 * Holds the identity a device reports and the outcomes it is sorted into. The zero defaults match
 * none of the three constants, so an unfilled identity is not taken for application or boot
 * firmware.
 */
#pragma once
#include <cstdint>

#include "link/protocol.h"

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

// On Ok fills `identity`; otherwise leaves it as it was.
CommandResult ReadIdentification(CSerialPort& port, DeviceIdentity& identity);
IdentityOutcome ClassifyIdentity(CommandResult result, const DeviceIdentity& identity);
