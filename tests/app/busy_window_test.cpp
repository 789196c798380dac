// What the main window refuses while it is busy or has no link: each handler
// in each state where it must leave everything as it was, the device
// included. A handler that acted would send a request, show a box or a
// dialog, change the message line, the link or polling, or close the window.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "support/gui_test_support.h"
#include "update/update_sequence.h"
#include "widgets/color_static.h"

namespace {

namespace idc = res::idc;
using guitest::MainWindowTest;

// Checks that handlers of the main window do nothing in the states where they have to refuse. A
// table says for each handler which states it refuses, and BusyCases() turns each refusing cell
// into one test case. The fixture brings a real window and a simulated repeater into the state,
// takes a snapshot, calls the handler and takes another. Equal snapshots, no box, no dialog and no
// request to the device together count as a refusal.
enum class Busy { Closed, Polling, Updating };

struct Handler {
    const char* name;
    // std::function calls a member function pointer on the window passed to it, so plain handlers
    // and lambdas that add an argument fit the same column.
    std::function<void(COrvalenDlg&)> act;
    // Indexed by the numeric value of Busy, so the columns of the table have to keep the order of
    // the enumerators.
    bool refuses[3]; // by Busy
};

constexpr bool R = true;  // refuses: nothing may change
constexpr bool A = false; // acts: covered by the handler's own tests

// clang-format off
const Handler kHandlers[] = {
    //                                                                    closed, polling, updating
    {"Open",            &COrvalenDlg::OnOpenLink,                         {A, A, R}},
    {"Close",           &COrvalenDlg::OnCloseLink,                        {A, A, R}},
    {"ReadSettings",    &COrvalenDlg::OnReadSettings,                     {R, R, R}},
    {"SetDefaults",     &COrvalenDlg::OnSetDefaults,                      {R, R, R}},
    {"WriteSettings",   &COrvalenDlg::OnWriteSettings,                    {R, R, R}},
    {"SetUserBps",      [](COrvalenDlg& w) { w.OnSetUserBps(2); },        {A, A, R}},
    {"ReadVersion",     &COrvalenDlg::OnReadVersion,                      {R, R, R}},
    {"ResetCan",        &COrvalenDlg::OnResetCan,                         {R, R, R}},
    {"StartMonitoring", &COrvalenDlg::OnToggleMonitoring,                 {R, A, R}},
    {"BrowseImage",     &COrvalenDlg::OnBrowseImage,                      {A, A, R}},
    {"FirmwareUpdate",  &COrvalenDlg::OnFirmwareUpdate,                   {R, R, R}},
    {"SaveSettingsFile",    &COrvalenDlg::OnSaveSettingsFile,             {A, A, R}},
    {"LoadSettingsFile",    &COrvalenDlg::OnLoadSettingsFile,             {A, A, R}},
    {"CompareSettingsFile", &COrvalenDlg::OnCompareSettingsFile,          {A, A, R}},
    {"CloseWindow",     [](COrvalenDlg& w) { w.close(); },                {A, A, R}},
};
// clang-format on

struct BusyCase {
    // Points into kHandlers, which lives as long as the program, so the cases may be copied
    // freely.
    const Handler* handler;
    Busy state;
};

std::string NameOf(Busy state)
{
    switch (state) {
    case Busy::Closed:
        return "WithoutALink";
    case Busy::Polling:
        return "WhilePolling";
    case Busy::Updating:
        return "WhileUpdating";
    }
    // Reached only by a value outside the enumeration. Without a default label, compilers can warn
    // when a new state is not handled above.
    return {};
}

void PrintTo(const BusyCase& c, std::ostream* os)
{
    *os << c.handler->name << NameOf(c.state);
}

// Cells marked A produce no case. The table yields 28: 7 without a link, 6 while polling and all
// 15 while updating.
std::vector<BusyCase> BusyCases()
{
    std::vector<BusyCase> cases;
    for (const Handler& handler : kHandlers)
        for (Busy state : {Busy::Closed, Busy::Polling, Busy::Updating})
            if (handler.refuses[static_cast<int>(state)])
                cases.push_back({&handler, state});
    return cases;
}

// What a handler that acted would change.
struct WindowView {
    QString message;
    QColor messageColor;
    QString deviceStatus;
    QString userBps2;
    QString imagePath;
    bool portOpen;
    bool monitoring;
    bool visible;
    // One entry per id in kLinkButtons, in that order, so comparing the vectors also notices a
    // single button enabled or disabled.
    std::vector<bool> linkButtons;
};

class NothingActs : public MainWindowTest, public ::testing::WithParamInterface<BusyCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A dialog opened in error runs modally inside the handler; closing it
        // here makes the case fail instead of hang.
        QObject::connect(&dialogCloser_, &QTimer::timeout, [this] {
            // A modal dialog runs its own event loop, in which this timer keeps firing. The flag
            // remembers the dialog after it is gone, and the repeating timer also catches a second
            // one.
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogShown_ = true;
                modal->reject();
            }
        });
        dialogCloser_.start(10);
    }

    void TearDown() override
    {
        // The flag is no member of this class and would carry over into the next test. It also
        // makes the window refuse to close, so it is lowered before the base class tears down.
        updateRunning = false;
        dialogCloser_.stop();
        MainWindowTest::TearDown();
    }

    void Enter(Busy state)
    {
        Window();
        if (state == Busy::Closed)
            return;
        OpenLink();
        if (state == Busy::Polling) {
            Click(idc::Monitor);
            ASSERT_TRUE(Window().Monitoring()) << "Monitor did not start polling";
            // Waits until a poll has really reached the repeater, so the handler meets a running
            // monitor and not one that is just starting.
            ASSERT_TRUE(guitest::WaitUntil([&] { return !Repeater().ReceivedFrames().empty(); }));
        }
        // Puts a known text on the line, so that a message from the handler shows up as a
        // difference.
        Window().ShowMessage(QStringLiteral("before"), false);
        // Opening the link and the first poll may have left frames behind. Clearing them last
        // means that what is recorded from here on comes from the handler or from further polls.
        Repeater().ClearReceivedFrames();
        // Updating is only this flag on top of an open link; no update sequence runs. It is raised
        // after the link is open because OnOpenLink refuses while it is set.
        updateRunning = state == Busy::Updating;
    }

    WindowView View()
    {
        auto* line = Control<CColorStatic>(idc::MessageLine);
        // The values follow the member order of WindowView. Three bools stand side by side, so
        // swapping two of them would still compile.
        WindowView view{line->text(),
                        line->TextColor(),
                        Text(idc::DeviceStatus),
                        Text(idc::UserBpsSummary[1]),
                        Text(idc::ImagePath),
                        Window().PortOpen(),
                        Window().Monitoring(),
                        Window().isVisible(),
                        {}};
        for (int id : guitest::kLinkButtons)
            view.linkButtons.push_back(Enabled(id));
        return view;
    }

    // The requests sent, but for the status polls of a running monitor.
    std::vector<std::vector<uint8_t>> Requests(Busy state)
    {
        std::vector<std::vector<uint8_t>> requests;
        // Only in the Polling state is a frame with 0x04 as its second byte left out; in the other
        // states it counts as a request. A frame shorter than two bytes has no such byte and is
        // always kept.
        for (auto& frame : Repeater().ReceivedFrames())
            if (state != Busy::Polling || frame.size() < 2 || frame[1] != 0x04)
                requests.push_back(std::move(frame));
        return requests;
    }

    QTimer dialogCloser_;
    bool dialogShown_ = false;
};

TEST_P(NothingActs, LeavesWindowAndDeviceAsTheyWere)
{
    const BusyCase& c = GetParam();
    Enter(c.state);
    const WindowView before = View();

    // Called directly and not by a click, so a disabled button cannot hide a handler that fails to
    // refuse by itself.
    c.handler->act(Window());
    const WindowView after = View();
    updateRunning = false;

    EXPECT_EQ(after.message, before.message);
    EXPECT_EQ(after.messageColor, before.messageColor);
    EXPECT_EQ(after.deviceStatus, before.deviceStatus);
    EXPECT_EQ(after.userBps2, before.userBps2);
    EXPECT_EQ(after.imagePath, before.imagePath);
    EXPECT_EQ(after.portOpen, before.portOpen);
    EXPECT_EQ(after.monitoring, before.monitoring);
    EXPECT_EQ(after.visible, before.visible);
    EXPECT_EQ(after.linkButtons, before.linkButtons);
    EXPECT_FALSE(dialogShown_);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_TRUE(Requests(c.state).empty());
    // Asks the simulated device itself. The count is held against 0 and not against an earlier
    // value, so entering the state must not have reset CAN either.
    EXPECT_EQ(Repeater().WithModel([](sim::RepeaterModel& m) { return m.CanResetCount(); }), 0u);
}

// Joins both names, as in ReadSettingsWhilePolling, which keeps each case name unique as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Handlers, NothingActs, ::testing::ValuesIn(BusyCases()), [](const auto& info) {
    return std::string(info.param.handler->name) + NameOf(info.param.state);
});

} // namespace
