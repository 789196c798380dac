/*
 * Answers where there is no system menu: nothing added, no command.
 */
#include "app/system_menu.h"

bool AppendSystemMenuEntry(QWidget&, const QString&, int)
{
    return false;
}

int SystemCommandOf(const QByteArray&, void*)
{
    return -1;
}
