/*
 * Borrows the parent's console when the process has no output handle.
 */
#include "app/parent_console.h"

#include <cstdio>
#include <windows.h>

void UseParentConsole()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // Attaching does not rebind the C streams, so both are reopened.
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}
