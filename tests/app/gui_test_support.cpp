/*
 * Runs the real main window against a virtual repeater, with settings kept in a temporary folder.
 * SetUp prepares the application, an empty profile and a started repeater, and the window itself
 * is built at the first call to Window(). The free helpers click controls, pump events while
 * waiting, answer modal dialogs and record message boxes.
 */
#include "gui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "port_discovery.h"
#include "profile.h"
#include "texts_app.h"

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
    // QApplication keeps references to argc and argv, so both must outlive it; hence the statics.
    static int argc = 1;
    static char name[] = "orvalen_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        // The platform plugin is chosen while QApplication is constructed, so the variable has to
        // be set before that. A value from the environment wins.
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
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}

void ClearProfile()
{
    QSettings profile = Profile();
    profile.clear();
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
    // The hook captures this, so the destructor has to clear it. The box is stored before onBox
    // runs, so the callback already finds it in boxes_.
    SetMessageBoxHook([this](QWidget*, const QString& text, MessageIcon icon) {
        boxes_.push_back({text, icon});
        if (onBox)
            onBox(boxes_.back());
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxHook({});
}

QString TextOf(const QWidget* control)
{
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

void OnNextModal(std::function<void(QWidget* modal)> action)
{
    // A modal's exec() blocks its caller, so call this before the step that opens it; the timer
    // then fires inside the modal's own event loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        poll->deleteLater();
        // Stopped before the action, which may run events itself and would otherwise be entered
        // again by the next tick.
        poll->stop();
        action(modal);
    });
    poll->start(10);
}

void MainWindowTest::SetUp()
{
    // Has to precede ClearProfile, because it redirects the settings path; otherwise the user's
    // own profile would be cleared.
    Application();
    ClearProfile();
    repeater_ = std::make_unique<sim::VirtualRepeater>(Device());
    ASSERT_TRUE(repeater_->Start());
    SetPortList({repeater_->PortPath()});
}

void MainWindowTest::TearDown()
{
    // The window goes first, while the repeater behind its port still exists.
    window_.reset();
    repeater_.reset();
    g_portNames.clear();
    g_portCount = 0;
}

COrvalenDlg& MainWindowTest::Window()
{
    // Built late so that a test can still write the profile or change the port list beforehand.
    if (!window_) {
        window_ = std::make_unique<COrvalenDlg>(nullptr, Launch());
        window_->show();
        QCoreApplication::processEvents();
    }
    return *window_;
}

void MainWindowTest::CloseWindow()
{
    if (!window_)
        return;
    Click(res::kIdCancel);
    window_.reset();
}

void MainWindowTest::OpenLink()
{
    Click(1001);
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(Window().PortOpen()) << "Open did not keep the link";
}

void MainWindowTest::SetPortList(const std::vector<std::string>& names)
{
    g_portNames = names;
    g_portCount = static_cast<int>(names.size());
}

} // namespace guitest
