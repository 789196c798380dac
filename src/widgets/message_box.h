#pragma once
#include <QString>
#include <functional>

class QWidget;

enum class MessageIcon { Information, Error };

// Every modal notice of the program: one OK button, the icon, titled with
// the application's name, and under the text, when given, the informative
// text that says why or what to do. A hook, when set, answers instead of the
// real box, so that tests and automation never block on a modal window.
using MessageBoxHook =
    std::function<void(QWidget* parent, const QString& text, MessageIcon icon, const QString& informative)>;

void SetMessageBoxHook(MessageBoxHook hook); // an empty hook brings the real box back
void ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon, const QString& informative = {});

// A question with Yes and No, No the default; true for Yes. Its own hook,
// when set, answers instead of the real box.
using QuestionBoxHook = std::function<bool(QWidget* parent, const QString& text, const QString& informative)>;

void SetQuestionBoxHook(QuestionBoxHook hook); // an empty hook brings the real box back
bool AskYesNo(QWidget* parent, const QString& text, const QString& informative = {});
