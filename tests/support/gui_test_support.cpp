/*
 * Drives the main window against a virtual repeater started afresh for each test. SetUp puts that
 * repeater's port alone into the global port list. Controls are reached through Window(), which
 * builds the window on its first call, so changes to the profile or port list must come before it.
 * The Expect methods then compare the window and the recorded boxes with what the test wants.
 */
#include "support/gui_test_support.h"

#include <QCoreApplication>

#include "link/port_discovery.h"
#include "res/texts_app.h"
#include "widgets/color_static.h"

namespace guitest {

void MainWindowTest::SetUp()
{
    Application();
    ClearProfile();
    repeater_ = std::make_unique<sim::VirtualRepeater>(Device(), Host());
    ASSERT_TRUE(repeater_->Start());
    SetPortList({repeater_->PortPath()});
}

void MainWindowTest::TearDown()
{
    // The window goes first, while the repeater it may still be linked to exists.
    window_.reset();
    repeater_.reset();
    g_portNames.clear();
    g_portCount = 0;
}

COrvalenDlg& MainWindowTest::Window()
{
    if (!window_) {
        window_ = std::make_unique<COrvalenDlg>(nullptr, Launch());
        window_->show();
        QCoreApplication::processEvents();
    }
    return *window_;
}

void MainWindowTest::CloseWindow()
{
    // Without this check, Click would build a window through Window() just to cancel it.
    if (!window_)
        return;
    Click(res::kIdCancel);
    window_.reset();
}

void MainWindowTest::OpenLink()
{
    Click(res::idc::Open);
    ASSERT_TRUE(Window().PortOpen()) << "Open did not keep the link";
}

void MainWindowTest::ExpectMessage(const QString& text, bool error)
{
    auto* line = Control<CColorStatic>(res::idc::MessageLine);
    EXPECT_EQ(line->text(), text);
    EXPECT_EQ(line->TextColor(), error ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void MainWindowTest::ExpectOneErrorBox(const char* text)
{
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].text, Utf8(text));
    EXPECT_EQ(boxes_.Boxes()[0].icon, MessageIcon::Error);
}

void MainWindowTest::ExpectLinkState(bool open)
{
    EXPECT_EQ(Window().PortOpen(), open);
    for (int id : kLinkButtons)
        EXPECT_EQ(Enabled(id), id == res::idc::Open ? !open : open) << "button " << id;
    EXPECT_EQ(Text(res::idc::Monitor), Utf8(kTextMonitorStart));
}

void MainWindowTest::SetPortList(const std::vector<std::string>& names)
{
    g_portNames = names;
    g_portCount = static_cast<int>(names.size());
}

} // namespace guitest
