// The window's texts for a port that did not open and for a slow USB adapter.
#include <QComboBox>

#include <gtest/gtest.h>

#include "app/port_texts.h"
#include "res/texts_port.h"
#include "support/gui_test_support.h"

namespace {

// The defaults describe a failure whose holder is not known: no program name and process 0.
PortOpenInfo Failed(PortOpenError error, std::string program = {}, long pid = 0)
{
    PortOpenInfo info;
    info.error = error;
    info.holderProgram = std::move(program);
    info.holderPid = pid;
    return info;
}

TEST(PortOpenCauseText, EachCauseHasItsOwnText)
{
    struct Case {
        PortOpenInfo info;
        QString text;
    };
    const std::string port = "/dev/ttyUSB0";
    // Busy stands here twice: with a holder the text names program and process, without one it
    // falls back to the plain busy text. The too-long cause is the one text that does not repeat
    // the path.
    const Case cases[] = {
        {Failed(PortOpenError::NotFound), QString::asprintf(kTextPortCauseNotFound, port.c_str())},
        {Failed(PortOpenError::Busy, "minicom", 4242),
         QString::asprintf(kTextPortCauseBusyBy, port.c_str(), "minicom", 4242L)},
        {Failed(PortOpenError::Busy), QString::asprintf(kTextPortCauseBusy, port.c_str())},
        {Failed(PortOpenError::PermissionDenied), QString::asprintf(kTextPortCausePermission, port.c_str())},
        {Failed(PortOpenError::PathLoops), QString::asprintf(kTextPortCauseLoop, port.c_str())},
        {Failed(PortOpenError::PathTooLong), QString::fromUtf8(kTextPortCauseTooLong)},
        {Failed(PortOpenError::NotASerialPort), QString::asprintf(kTextPortCauseNotSerial, port.c_str())},
        {Failed(PortOpenError::Other), QString::asprintf(kTextPortCauseOther, port.c_str())},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortOpenCause(port, c.info), c.text) << static_cast<int>(c.info.error);
    // Index 1 is the minicom row, so the order of the table matters. The wording is spelled out
    // here because the table builds its expected text from the same format as the code under test.
    EXPECT_TRUE(PortOpenCause(port, cases[1].info).contains(QStringLiteral("minicom (프로세스 4242)")));
}

TEST(SlowAdapterNote, OnlyForATimerAboveOneMillisecond)
{
    PortOpenInfo info;
    info.latencyTimerPath = "/sys/class/tty/ttyUSB0/device/latency_timer";
    // The path stays set throughout, so the timer value alone decides: up to 1 there is no note,
    // at 16 there is one.
    for (const int timer : {-1, 0, 1}) {
        info.latencyTimerMs = timer;
        EXPECT_TRUE(SlowAdapterText(info).isEmpty()) << timer;
    }
    info.latencyTimerMs = 16;
    EXPECT_EQ(SlowAdapterText(info), QString::asprintf(kTextLatencyTimerSlow, 16));
    // The command must carry the path from the info, so that it can be pasted as it stands.
    EXPECT_TRUE(SlowAdapterHowTo(info).contains(QStringLiteral("echo 1 | sudo tee /sys/class/tty/ttyUSB0/device/latency_timer")));
    EXPECT_TRUE(SlowAdapterHowTo(info).contains(QStringLiteral("ATTR{latency_timer}=\"1\"")));
}

// The tooltip tells the timer where the system knows it, and how to lower it
// where it slows the exchanges (here the Linux way: the file and a udev rule).
TEST(PortToolTipLatency, TheTimerIsToldAndASlowOneComesWithHowToLowerIt)
{
    // What the tooltip must hold for a timer value: the line that tells it, and the instructions
    // to lower it.
    struct Case {
        int timer;
        bool timerLine;
        bool howTo;
    };
    const std::string file = "/sys/class/tty/ttyUSB0/device/latency_timer";
    PortDescription adapter;
    adapter.description = "FTDI FT232R USB UART";
    // The limit lies between 1 and 2: 0 and 1 are told without instructions, 2 already brings
    // them, and an unknown timer gives neither.
    for (const Case c : {Case{kLatencyTimerUnknown, false, false}, Case{0, true, false}, Case{1, true, false},
                         Case{2, true, true}, Case{16, true, true}}) {
        const QString tip = PortToolTip(adapter, c.timer, file);
        EXPECT_TRUE(tip.startsWith(QStringLiteral("FTDI FT232R USB UART"))) << c.timer;
        // Comparing with the flag checks absence as well: for the unknown timer, a line with the
        // placeholder value must not appear.
        EXPECT_EQ(tip.contains(QString::asprintf(kTextPortTipLatencyFormat, c.timer)), c.timerLine) << c.timer;
        EXPECT_EQ(tip.contains(QStringLiteral("echo 1 | sudo tee ") + QString::fromStdString(file)), c.howTo)
            << c.timer;
        EXPECT_EQ(tip.contains(QStringLiteral("ATTR{latency_timer}=\"1\"")), c.howTo) << c.timer;
    }
    // Without timer and file the tooltip is the description alone, with no trailing line.
    EXPECT_EQ(PortToolTip(adapter), QStringLiteral("FTDI FT232R USB UART"));
}

TEST(PortPathBytes, TheChosenEntryGivesBackItsBytes)
{
    // A QComboBox is a widget and needs the application object to exist first.
    guitest::Application();
    QComboBox list;
    // The bytes ff fe are not valid UTF-8, so the shown text cannot give them back; the path has
    // to come from the entry's data.
    for (const std::string& path : {std::string("/dev/ttyS0"), std::string("/tmp/port-\xff\xfe")})
        list.addItem(PortPathText(path), PortPathData(path));
    list.setCurrentIndex(1);
    EXPECT_EQ(ChosenPortPath(list), "/tmp/port-\xff\xfe");
    // Index -1 means that no entry is chosen, which must give an empty path.
    list.setCurrentIndex(-1);
    EXPECT_EQ(ChosenPortPath(list), "");
}

} // namespace
