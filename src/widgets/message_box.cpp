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
