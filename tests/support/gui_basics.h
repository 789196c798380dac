#pragma once
#include <QPalette>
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
#include "widgets/message_box.h"

class QApplication;

// Readable failure output for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The GUI tests' helpers that need no virtual repeater, so the Windows build
// has them too: a real QApplication on the offscreen platform, a private
// profile, recorded message boxes, and windows driven through their controls
// by id.
namespace guitest {

inline QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The buttons that follow the link: Open is usable only while it is closed,
// the others only while it is open.
inline constexpr int kLinkButtons[] = {res::idc::Open,           res::idc::Close,         res::idc::ReadSettings,
                                       res::idc::SetDefaults,    res::idc::WriteSettings, res::idc::ReadVersion,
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

// A dark theme as a user's desktop would set it: light text on dark ground.
inline QPalette DarkPalette()
{
    QPalette dark;
    const QColor window(45, 45, 48), base(30, 30, 30), text(235, 235, 235);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        dark.setColor(group, QPalette::ToolTipBase, QColor(60, 60, 60));
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::Light, QColor(110, 110, 110));
        dark.setColor(group, QPalette::Midlight, QColor(80, 80, 80));
        dark.setColor(group, QPalette::Mid, QColor(64, 64, 64));
        dark.setColor(group, QPalette::Dark, QColor(20, 20, 20));
        dark.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
    }
    return dark;
}

} // namespace guitest
