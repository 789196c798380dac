#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dlg.h"
#include "sim/virtual_repeater.h"
#include "support/gui_basics.h"

// Support for the GUI tests: the helpers of gui_basics.h, and the main window
// against the virtual repeater on a pseudo-terminal.
namespace guitest {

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
    virtual sim::HostOptions Host() const { return {}; }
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
