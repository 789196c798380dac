#pragma once
#include <windows.h>

// What the calls on an open port fail with once a USB-serial adapter has been
// pulled out; the drivers differ in which one they answer (usbser's
// ERROR_BAD_COMMAND or ERROR_ACCESS_DENIED, others' ERROR_DEVICE_REMOVED or
// ERROR_GEN_FAILURE, ERROR_OPERATION_ABORTED for the transfer under way).
// None comes from a port that is still there and merely silent.
inline bool PortGoneError(DWORD error)
{
    switch (error) {
    case ERROR_BAD_COMMAND:
    case ERROR_ACCESS_DENIED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_OPERATION_ABORTED:
    case ERROR_GEN_FAILURE:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
        return true;
    default:
        return false;
    }
}
