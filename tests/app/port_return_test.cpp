// The adapter pulled out and plugged back in while the window runs: the link
// ends as Close ends it, the port list marks the port, and the returned
// adapter is offered for reopening, or reopened by itself when asked.
#include <QAction>
#include <QComboBox>
#include <QSettings>

#include "app/port_texts.h"
#include "app/profile.h"
#include "res/texts_app.h"
#include "res/texts_monitor.h"
#include "res/texts_port.h"
#include "support/gui_test_support.h"
#include "support/quick_device.h"

namespace {

namespace idc = res::idc;

using guitest::Utf8;
using guitest::WaitUntil;

// Far beyond the window's own wait for things to settle; only a window that
// never notices fails it.
constexpr int kNoticeMs = 10000;

class PortReturn : public guitest::MainWindowTest {
protected:
    sim::DeviceConfig Device() const override { return testsupport::QuickDevice(); }
    sim::HostOptions Host() const override { return sim::HostOptions{0, true, "window-replug"}; }

    QString LostLine() const
    {
        return QString::asprintf(Utf8(kTextPortLostFormat).toUtf8().constData(), lostPath_.c_str());
    }

    // Pulls the adapter out and waits until the window has ended the link.
    void Unplug()
    {
        lostPath_ = PortPath();
        Repeater().Unplug();
    }

    bool WaitForLinkEnd()
    {
        return WaitUntil([&] { return !Window().PortOpen(); }, kNoticeMs);
    }

    QComboBox* PortList() { return Control<QComboBox>(idc::PortList); }

    std::string lostPath_;
};

TEST_F(PortReturn, APortPulledOutWhilePollingEndsTheLinkAtOnceWithNoBox)
{
    OpenLink();
    Click(idc::Monitor);
    ASSERT_TRUE(Window().Monitoring());
    ASSERT_TRUE(WaitUntil([&] { return !Text(idc::Can0CounterFirst).isEmpty(); }, kNoticeMs));

    Unplug();
    ASSERT_TRUE(WaitForLinkEnd());

    EXPECT_FALSE(Window().Monitoring());
    EXPECT_TRUE(boxes_.Boxes().empty()) << "no monitoring-failure box for a pulled adapter";
    ExpectLinkState(false);
    ExpectMessage(LostLine(), true);
    // The lost port stays chosen, marked as gone.
    EXPECT_TRUE(PortList()->currentText().endsWith(Utf8(kTextPortGoneMark))) << PortList()->currentText().toStdString();
    EXPECT_EQ(ChosenPortPath(*PortList()), lostPath_);
    EXPECT_EQ(PortList()->currentData(Qt::ToolTipRole).toString(), Utf8(kTextPortGoneTip));
}

TEST_F(PortReturn, APortPulledOutWhileIdleIsFoundGoneWithoutAnExchange)
{
    OpenLink();
    Repeater().ClearReceivedFrames();
    Unplug();
    ASSERT_TRUE(WaitForLinkEnd());
    EXPECT_TRUE(Repeater().ReceivedFrames().empty());
    ExpectMessage(LostLine(), true);
}

// Each device button on a pulled port: ahead of the window's own notice, the
// exchange meets the lost port and the link ends instead of a wait for an answer.
TEST_F(PortReturn, AnExchangeOnAPulledPortEndsTheLinkInsteadOfWaitingForAnAnswer)
{
    const struct {
        const char* name;
        int button;
    } cases[] = {
        {"version read", idc::ReadVersion},     {"CAN reset", idc::ResetCan},   {"settings read", idc::ReadSettings},
        {"settings write", idc::WriteSettings}, {"defaults", idc::SetDefaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenLink();
        Repeater().Unplug();
        lostPath_ = PortPath();
        Click(c.button);
        EXPECT_FALSE(Window().PortOpen());
        EXPECT_TRUE(boxes_.Boxes().empty());
        ExpectMessage(LostLine(), true);
        ASSERT_TRUE(Repeater().Replug());
        SetPortList({Repeater().PortPath()});
        Window().Control<QComboBox>(idc::PortList)->clear();
        PortList()->addItem(QString::fromStdString(Repeater().PortPath()), PortPathData(Repeater().PortPath()));
        PortList()->setCurrentIndex(0);
    }
}

TEST_F(PortReturn, TheReturnedAdapterIsOfferedAndOpenReopensIt)
{
    OpenLink();
    Unplug();
    ASSERT_TRUE(WaitForLinkEnd());

    ASSERT_TRUE(Repeater().Replug());
    const std::string back = Repeater().PortPath();
    const QString offer = QString::asprintf(Utf8(kTextPortReturnedFormat).toUtf8().constData(), back.c_str());
    ASSERT_TRUE(WaitUntil([&] { return Text(idc::MessageLine) == offer; }, kNoticeMs));
    ExpectMessage(offer, false);
    EXPECT_EQ(ChosenPortPath(*PortList()), back);
    EXPECT_FALSE(PortList()->currentText().endsWith(Utf8(kTextPortGoneMark)));
    EXPECT_FALSE(Window().PortOpen()) << "reopened only when the user asks";
    EXPECT_EQ(Window().focusWidget(), Control(idc::Open));

    Click(idc::Open);
    EXPECT_TRUE(Window().PortOpen());
    ExpectMessage(kTextLinkEstablished, false);
}

TEST_F(PortReturn, WithAutoReopenTheLinkAndPollingComeBackByThemselves)
{
    SaveAutoReopen(true);
    OpenLink();
    auto* autoReopen = Window().findChild<QAction*>(QStringLiteral("autoReopenAction"));
    ASSERT_NE(autoReopen, nullptr);
    EXPECT_TRUE(autoReopen->isChecked());
    Click(idc::Monitor);
    ASSERT_TRUE(Window().Monitoring());

    Unplug();
    ASSERT_TRUE(WaitForLinkEnd());
    ASSERT_TRUE(Repeater().Replug());
    ASSERT_TRUE(WaitUntil([&] { return Window().Monitoring(); }, kNoticeMs));
    EXPECT_TRUE(Window().PortOpen());
    EXPECT_EQ(ChosenPortPath(*PortList()), Repeater().PortPath());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PortReturn, TheAutoReopenEntryIsKeptInTheProfile)
{
    auto* autoReopen = Window().findChild<QAction*>(QStringLiteral("autoReopenAction"));
    ASSERT_NE(autoReopen, nullptr);
    EXPECT_FALSE(autoReopen->isChecked()) << "off unless asked";
    autoReopen->trigger();
    EXPECT_TRUE(LoadAutoReopen());
    autoReopen->trigger();
    EXPECT_FALSE(LoadAutoReopen());
}

TEST_F(PortReturn, AnotherChoiceOfTheUserStandsWhenTheAdapterReturns)
{
    sim::VirtualRepeater other(testsupport::QuickDevice(), sim::HostOptions{0, true, "window-other"});
    ASSERT_TRUE(other.Start());
    OpenLink();
    Unplug();
    ASSERT_TRUE(WaitForLinkEnd());
    // The user picks another port meanwhile (a second repeater).
    PortList()->addItem(QString::fromStdString(other.PortPath()), PortPathData(other.PortPath()));
    PortList()->setCurrentIndex(PortList()->count() - 1);

    ASSERT_TRUE(Repeater().Replug());
    const std::string back = Repeater().PortPath();
    // Once the adapter is back, its entry no longer says it is gone.
    ASSERT_TRUE(
        WaitUntil([&] { return PortList()->findText(Utf8(kTextPortGoneMark), Qt::MatchEndsWith) < 0; }, kNoticeMs));
    EXPECT_GE(PortList()->findData(PortPathData(back)), 0);
    EXPECT_EQ(ChosenPortPath(*PortList()), other.PortPath());
    EXPECT_FALSE(Window().PortOpen());
}

} // namespace
