#include "widgets/modal_dialog.h"

#include <QApplication>
#include <QKeyEvent>

CModalDialog::~CModalDialog()
{
    if (discardEnter_)
        qApp->removeEventFilter(this);
}

void CModalDialog::DiscardEnterKey()
{
    if (discardEnter_)
        return;
    discardEnter_ = true;
    // The focused control would see Enter before the dialog does, so the
    // filter sits in front of the whole application.
    qApp->installEventFilter(this);
}

void CModalDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (initialised_)
        return;
    initialised_ = true;
    OnInitDialog();
}

bool CModalDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (discardEnter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && (key == Qt::Key_Return || key == Qt::Key_Enter))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
