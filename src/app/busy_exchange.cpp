#include "app/busy_exchange.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QObject>

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

class InputDropper : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return IsUserInput(event->type()); }
};

} // namespace

CBusyExchange::CBusyExchange()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window system sees the new cursor only when the connection is
    // flushed; input stays queued for the destructor to drop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CBusyExchange::~CBusyExchange()
{
    // Everything the window system and other threads queued during the wait
    // is delivered now, with the user's input filtered out on the way.
    InputDropper dropper;
    qApp->installEventFilter(&dropper);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&dropper);
    QApplication::restoreOverrideCursor();
}
