#pragma once
#include <QString>
#include <functional>

class QWidget;

enum class MessageIcon { Information, Error };

// Every modal notice of the program: one OK button, the icon, titled with
// the application's name. A hook, when set, answers instead of the real box,
// so that tests and automation never block on a modal window.
using MessageBoxHook = std::function<void(QWidget* parent, const QString& text, MessageIcon icon)>;

void SetMessageBoxHook(MessageBoxHook hook); // an empty hook brings the real box back
void ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon);
