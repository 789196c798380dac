/*
 * Gives the window tests one shared QApplication, a throwaway profile and the means to wait, click
 * and answer dialogs. Application() has to run before the profile is touched, because it points
 * QSettings at a temporary folder. The waiting helpers keep the event loop turning, so timers and
 * queued signals of the window go on meanwhile. MessageBoxRecorder takes the place of message and
 * question boxes, while OnNextModal is armed before the step that opens a real modal window.
 */
#include "support/gui_basics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include "app/profile.h"
#include "res/texts_app.h"
#include "support/eventually.h"

namespace guitest {
namespace {

QSettings Profile()
{
    // The constructor the program itself uses, so both see the same file.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(kAppName),
                     QString::fromUtf8(kAppName));
}

} // namespace

QApplication& Application()
{
    static QTemporaryDir profileFolder;
    // QApplication keeps references to argc and argv, so they have to live as long as it does.
    static int argc = 1;
    static char name[] = "orvalen_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        // The platform plugin is chosen in the QApplication constructor, so the variable must be
        // set before it. A value set from outside is respected.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* app = new QApplication(argc, argv);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profileFolder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profileFolder.path());
        return app;
    }();
    return *application;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    return testsupport::Eventually(done, std::chrono::milliseconds(timeoutMs), [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    });
}

void ClearProfile()
{
    QSettings profile = Profile();
    profile.clear();
    // Writes the change out now, so that another QSettings object on the same file finds it.
    profile.sync();
}

void WriteProfile(const QString& key, const QVariant& value)
{
    QSettings profile = Profile();
    profile.beginGroup(QString::fromUtf8(kProfileGroup));
    profile.setValue(key, value);
    profile.endGroup();
    profile.sync();
}

QVariant ReadProfile(const QString& key)
{
    QSettings profile = Profile();
    profile.beginGroup(QString::fromUtf8(kProfileGroup));
    return profile.value(key);
}

MessageBoxRecorder::MessageBoxRecorder()
{
    // Both hooks capture this, so the destructor has to take them out. They are global: a second
    // recorder would replace the first, and the end of either leaves none installed.
    SetMessageBoxHook([this](QWidget*, const QString& text, MessageIcon icon, const QString& informative) {
        boxes_.push_back({text, icon, informative});
        // The box is stored before the callback runs, so the callback already finds it in the
        // record.
        if (onBox)
            onBox(boxes_.back());
    });
    SetQuestionBoxHook([this](QWidget*, const QString& text, const QString& informative) {
        // A question comes without an icon; Information only fills the field.
        questions_.push_back({text, MessageIcon::Information, informative});
        return answerYes;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxHook({});
    SetQuestionBoxHook({});
}

QString TextOf(const QWidget* control)
{
    // The types are tried in turn, and a control of any other kind gives an empty text.
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* list = qobject_cast<const QComboBox*>(control))
        return list->currentText();
    return {};
}

void Click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

void ShowPolling(COrvalenDlg& window)
{
    window.show();
    QCoreApplication::processEvents();
    window.Control<QAbstractButton>(res::idc::Open)->click();
    window.Control<QAbstractButton>(res::idc::Monitor)->click();
    // The condition is never true, so this always turns the event loop for the full 700 ms to let
    // the polling run.
    WaitUntil([] { return false; }, 700);
}

void OnNextModal(std::function<void(QWidget* modal)> action)
{
    // One wait at a time, owned by the application: a modal that never came
    // leaves no timer behind to act on a later case's window.
    static QPointer<QTimer> pending;
    // Drops a wait that is still open. The QPointer turns null when its timer is deleted, and
    // deleting null does nothing, so a finished wait needs no special case.
    delete pending.data();
    auto* poll = new QTimer(QCoreApplication::instance());
    pending = poll;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        // Returning leaves the timer running, so it looks again 10 ms later until a modal is on
        // screen.
        if (!modal || !modal->isVisible())
            return;
        // The timer is stopped before action runs, because action may turn the event loop and
        // would otherwise be called again. Deletion is deferred since this lambda belongs to the
        // timer's own connection.
        poll->deleteLater();
        poll->stop();
        action(modal);
    });
    poll->start(10);
}

} // namespace guitest
