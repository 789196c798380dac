// While the window waits for a silent device its thread is blocked: the
// pointer shows the wait cursor, and a click the user gives meanwhile is
// dropped rather than run once the wait is over.
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <atomic>
#include <optional>
#include <thread>

#include "res/texts_app.h"
#include "support/gui_test_support.h"
#include "support/quick_device.h"

namespace {

namespace idc = res::idc;
using testsupport::FaultOn;

struct WaitCase {
    const char* name;
    uint8_t silentFunction;
    bool openFirst; // the exchange needs the link
    int pressed;    // the button that starts the exchange
    int clickedMeanwhile;
    bool linkAfter; // the link as the exchange itself leaves it
};

void PrintTo(const WaitCase& c, std::ostream* os)
{
    *os << c.name;
}

// "종료" would end the window, Close would drop the link.
const WaitCase kWaitCases[] = {
    {"OpenThenExit", 0x2B, false, idc::Open, idc::Exit, false},
    {"ReadSettingsThenClose", 0x03, true, idc::ReadSettings, idc::Close, true},
    {"ReadVersionThenExit", 0x2B, true, idc::ReadVersion, idc::Exit, true},
    {"ResetCanThenClose", 0x17, true, idc::ResetCan, idc::Close, true},
};

class ExchangeWait : public guitest::MainWindowTest, public ::testing::WithParamInterface<WaitCase> {
protected:
    // A press and release on the centre of `button`, posted from another
    // thread as the window system queues a click the blocked thread cannot
    // take yet.
    void ClickFromElsewhereOnceAsked(QWidget* button, size_t framesBefore)
    {
        const QPointF centre = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(centre);
        auto* press =
            new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        auto* release =
            new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        clicker_ = std::thread([this, button, framesBefore, press, release] {
            if (!Repeater().WaitForFrames(framesBefore + 1, 5000)) {
                delete press;
                delete release;
                return;
            }
            const QCursor* cursor = QApplication::overrideCursor();
            cursorDuringWait_ = cursor ? static_cast<int>(cursor->shape()) : -1;
            QCoreApplication::postEvent(button, press);
            QCoreApplication::postEvent(button, release);
            clicked_ = true;
        });
    }

    void TearDown() override
    {
        if (clicker_.joinable())
            clicker_.join();
        MainWindowTest::TearDown();
    }

    std::thread clicker_;
    std::atomic<int> cursorDuringWait_{-2};
    std::atomic<bool> clicked_{false};
};

TEST_P(ExchangeWait, ShowsTheWaitCursorAndDropsTheClickGivenMeanwhile)
{
    const WaitCase& c = GetParam();
    if (c.openFirst)
        OpenLink();
    Repeater().InjectFault(FaultOn(c.silentFunction, sim::FaultKind::Silence, 0, 0));
    ClickFromElsewhereOnceAsked(Control(c.clickedMeanwhile), Repeater().ReceivedFrames().size());

    Click(c.pressed);
    clicker_.join();
    // Anything still queued would run now, with the window idle again.
    guitest::WaitUntil([] { return false; }, 300);

    ASSERT_TRUE(clicked_) << "the device never saw the request";
    EXPECT_EQ(cursorDuringWait_, static_cast<int>(Qt::WaitCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back once the wait is over";
    EXPECT_TRUE(Window().isVisible()) << "the click on the exit button ran after the wait";
    EXPECT_EQ(Window().PortOpen(), c.linkAfter) << "the click on Close ran after the wait";
    EXPECT_NE(Text(idc::MessageLine), guitest::Utf8(kTextLinkReleased));
}

INSTANTIATE_TEST_SUITE_P(SilentDevice, ExchangeWait, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
