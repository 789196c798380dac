#include "app/running_mark.h"

#include <windows.h>

void MarkThisCopyRunning()
{
    // Never closed: the system closes it when the process ends, however it ends.
    CreateMutexW(nullptr, FALSE, kRunningMarkName);
}
