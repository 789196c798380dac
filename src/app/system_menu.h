#pragma once
#include <QByteArray>
#include <QString>

class QWidget;

// The window's own system menu, where the platform gives the program one.

// Appends a separator and the entry; false where there is no such menu.
bool AppendSystemMenuEntry(QWidget& window, const QString& text, int commandId);

// The command id a native system-menu message carries, or -1 for any other
// message.
int SystemCommandOf(const QByteArray& eventType, void* message);
