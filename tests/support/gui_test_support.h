#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

#include "app/main_dlg.h"
#include "res/dialogs_main.h"
#include "sim/virtual_repeater.h"
#include "widgets/message_box.h"

class QApplication;

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Support for the GUI tests: a real QApplication on the offscreen platform,
// a private profile, the virtual repeater on a pseudo-terminal, and the main
// window driven through its controls by id.
namespace guitest {

inline QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The buttons that follow the link: Open is usable only while it is closed,
// the others only while it is open.
inline constexpr int kLinkButtons[] = {res::idc::Open,          res::idc::Close,          res::idc::ReadSettings,
                                       res::idc::SetDefaults,   res::idc::WriteSettings,  res::idc::ReadVersion,
                                       res::idc::FirmwareUpdate, res::idc::Monitor,       res::idc::ResetCan};

// Once per process: the application (offscreen unless QT_QPA_PLATFORM says
// otherwise) and the profile redirected into a temporary folder of its own.
QApplication& Application();

// Runs the event loop until `done` holds or `timeoutMs` has passed.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// The profile section "Main Configuration" as the program reads and writes it.
void ClearProfile();
void WriteProfile(const QString& key, const QVariant& value);
QVariant ReadProfile(const QString& key);

struct RecordedBox {
    QString text;
    MessageIcon icon;
    QString informative; // the text under the message; empty when none
};

// Answers every message box of the program in place of the real one and
// keeps what it showed. `onBox` runs while the box is "up".
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<RecordedBox>& Boxes() const { return boxes_; }
    void Clear()
    {
        boxes_.clear();
        questions_.clear();
    }
    std::function<void(const RecordedBox&)> onBox;
    // Yes/No questions are kept apart from the notices and answered with this.
    const std::vector<RecordedBox>& Questions() const { return questions_; }
    bool answerYes = true;

private:
    std::vector<RecordedBox> boxes_;
    std::vector<RecordedBox> questions_;
};

// Text shown by a control of any kind: label, edit, button, check box, or the
// selected entry of a drop-down list.
QString TextOf(const QWidget* control);

// The control `id` of any window of the program: the dialog builder names
// each control by its id.
template <typename T = QWidget>
T* FindControl(const QWidget* window, int id)
{
    return window->findChild<T*>(QString::number(id));
}

// Presses a control with a real mouse click at its centre.
void Click(QWidget* control);

// Invokes `action` on the modal window that shows up next (an about box, a
// dialog of the program), once it is up.
void OnNextModal(std::function<void(QWidget* modal)> action);

// For the screenshot programs: shows `window` (made after the port list names
// the repeater's port), opens the link and lets it poll long enough for the
// counters to read as live.
void ShowPolling(COrvalenDlg& window);

// The main window against the virtual repeater. The profile starts empty and
// the port list holds just the repeater's port; the window is made and shown
// on first use, so a test can prepare the profile or the port list first.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The device the repeater starts as, and how the window runs an update;
    // a fixture may override them.
    virtual sim::DeviceConfig Device() const { return {}; }
    virtual UpdateLaunch Launch() const { return {}; }

    COrvalenDlg& Window();
    // Ends the window's run the way "종료" does and destroys it.
    void CloseWindow();

    template <typename T = QWidget>
    T* Control(int id)
    {
        T* control = Window().Control<T>(id);
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }
    QString Text(int id) { return TextOf(Control(id)); }
    bool Enabled(int id) { return Control(id)->isEnabled(); }
    void Click(int id) { guitest::Click(Control(id)); }

    // Opens the link against the repeater and expects it to stay open.
    void OpenLink();

    // The message line shows `text`, red for an error and black otherwise.
    void ExpectMessage(const QString& text, bool error);
    void ExpectMessage(const char* text, bool error) { ExpectMessage(Utf8(text), error); }
    // Exactly one box came up: an error box saying `text`.
    void ExpectOneErrorBox(const char* text);
    // The link is open or closed, the buttons follow it, and polling is off.
    void ExpectLinkState(bool open);

    sim::VirtualRepeater& Repeater() { return *repeater_; }
    std::string PortPath() const { return repeater_->PortPath(); }
    void SetPortList(const std::vector<std::string>& names);

    MessageBoxRecorder boxes_;

private:
    std::unique_ptr<sim::VirtualRepeater> repeater_;
    std::unique_ptr<COrvalenDlg> window_;
};

} // namespace guitest
