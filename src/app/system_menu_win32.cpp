/*
 * Adds entries to the Win32 window menu and reads their ids back from native messages.
 */
#include "app/system_menu.h"

#include <QWidget>
#include <windows.h>

bool AppendSystemMenuEntry(QWidget& window, const QString& text, int commandId)
{
    // FALSE asks for the window's own copy of the menu, which may be changed; TRUE would reset it.
    HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window.winId()), FALSE);
    if (!menu)
        return false;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(commandId), reinterpret_cast<LPCWSTR>(text.utf16()));
    return true;
}

int SystemCommandOf(const QByteArray& eventType, void* message)
{
    // Only for this event type does `message` point to a MSG.
    if (eventType != "windows_generic_MSG")
        return -1;
    const MSG* msg = static_cast<const MSG*>(message);
    return msg->message == WM_SYSCOMMAND ? static_cast<int>(msg->wParam & 0xFFFF) : -1;
}
