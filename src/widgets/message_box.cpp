/*
 * Shows modal notices and yes/no questions, or hands the same arguments to a hook when one is set
 * for that kind. Each hook lives in a function-local static that is made on first use, overwritten
 * by its setter and tested at the start of every call.
 */
#include "widgets/message_box.h"

#include <QMessageBox>

#include "res/texts_app.h"
#include "widgets/ui_text.h"

namespace {

MessageBoxHook& MessageBoxHookSlot()
{
    static MessageBoxHook hook;
    return hook;
}

} // namespace

void SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHookSlot() = std::move(hook);
}

void ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon, const QString& informative)
{
    if (MessageBoxHookSlot()) {
        MessageBoxHookSlot()(parent, text, icon, informative);
        return;
    }
    const QMessageBox::Icon boxIcon = icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(boxIcon, PlainText(kAppName), text, QMessageBox::Ok, parent);
    box.setInformativeText(informative);
    box.exec();
}

namespace {

QuestionBoxHook& QuestionBoxHookSlot()
{
    static QuestionBoxHook hook;
    return hook;
}

} // namespace

void SetQuestionBoxHook(QuestionBoxHook hook)
{
    QuestionBoxHookSlot() = std::move(hook);
}

bool AskYesNo(QWidget* parent, const QString& text, const QString& informative)
{
    if (QuestionBoxHookSlot())
        return QuestionBoxHookSlot()(parent, text, informative);
    QMessageBox box(QMessageBox::Question, PlainText(kAppName), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setInformativeText(informative);
    // Escape or closing the window counts as No, so only a pressed Yes gives true.
    return box.exec() == QMessageBox::Yes;
}
