#pragma once
#include <cstdint>

// Reads the system's serial port list (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM)
// into `numbers`, room for kMaxPortNumbers, by the "COM" rule of
// PortNumbersFromValueData. Returns the count stored, or -1 when the list
// cannot be opened or no array is given.
int EnumerateSerialPorts(uint32_t* numbers);
