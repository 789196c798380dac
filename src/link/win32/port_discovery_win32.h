#pragma once
#include <cstdint>
#include <string>

// Reads the system's serial port list (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM)
// into `numbers`, room for kMaxPortNumbers, by the "COM" rule of
// PortNumbersFromValueData. Returns the count stored, or -1 when the list
// cannot be opened or no array is given.
int EnumerateSerialPorts(uint32_t* numbers);

// Device Manager's instance id of the device behind the port `portName`
// ("FTDIBUS\VID_0403+PID_6001+A10K3JQBA\0000"); empty when it has none.
std::string PortInstanceId(const std::string& portName);
