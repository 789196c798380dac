/*
 * Checks the view that lists the frames passing over the serial link, from the main window down to
 * the saved trace. While the view is open, a frame goes from the link to its FrameRecorder, and a
 * later refresh turns it into a line of text, so the tests wait for lines instead of reading them
 * at once. Tests that need real traffic open the link to a simulated device; the one on the bound
 * feeds the recorder by hand. The view must be opened before View() or Lines() is used, and before
 * the link if the identification sent by Open is to be seen.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/language.h"
#include "app/traffic_view.h"
#include "link/frame.h"
#include "res/texts_traffic_view.h"
#include "support/cli_run.h"
#include "support/gui_test_support.h"
#include "support/quick_device.h"
#include "support/temp_folder.h"
#include "support/update_support.h"
#include "widgets/file_dialog.h"
#include "update/update_sequence.h"
#include "widgets/ui_text.h"

namespace {

namespace idc = res::idc;

using guitest::Utf8;

std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return testsupport::Lines(text.str());
}

// A trace line without its time, which no two runs share.
std::string Untimed(const std::string& line)
{
    // Takes the leading spaces, the number with its three decimals and one space, so "  12.345
    // rest" becomes "rest".
    static const std::regex time(R"(^ *[0-9]+\.[0-9]{3} )");
    return std::regex_replace(line, time, "");
}

class TrafficViewTest : public guitest::MainWindowTest {
protected:
    void TearDown() override
    {
        // The hook outlives the fixture, so it is cleared to keep a path of this test from
        // answering a save in the next.
        SetSaveFileHook({});
        MainWindowTest::TearDown();
    }

    CTrafficView& OpenView()
    {
        Window().OnTrafficView();
        return *Window().TrafficView();
    }
    // Valid once the view has been opened; closing hides it and keeps the object, with its
    // recorder.
    CTrafficView& View() { return *Window().TrafficView(); }
    QPlainTextEdit* Lines() { return View().findChild<QPlainTextEdit*>(QStringLiteral("trafficLines")); }
    QStringList ShownLines()
    {
        const QString text = Lines()->toPlainText();
        // split() of an empty text gives one empty entry, which would count as a line.
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
    // Waits for the view's refresh to show `count` lines.
    bool Shows(qsizetype count)
    {
        return guitest::WaitUntil([&] { return ShownLines().size() == count; });
    }
    void ClickView(const char* name) { guitest::Click(View().findChild<QWidget*>(QLatin1String(name))); }

    // "Save as trace…" into `path`; the trace's lines.
    std::vector<std::string> SaveTrace(const std::string& path)
    {
        SetSaveFileHook([path](QWidget*, const SaveFileRequest&) { return QString::fromStdString(path); });
        ClickView("saveTraceButton");
        return FileLines(path);
    }

    testsupport::TempFolder folder_;
};

// The parts of one line, joined by tabs into a regular expression. A request has an empty
// judgement and so two tabs in a row, as in "\t0.125\t->\t0x2B identification\t\t01 2B 40 3F".
struct ShownFrame {
    const char* direction;
    const char* command;
    const char* judged; // empty for a request
    const char* bytes;  // a regular expression
};

// Every frame the window sends and receives, in order: Open's identification,
// a settings read, a status poll, and a version read the device leaves
// unanswered.
TEST_F(TrafficViewTest, ShowsEachFrameWithTimeDirectionCommandJudgementAndBytes)
{
    QTest::keyClick(Control(idc::PortList), Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(Window().TrafficView(), nullptr) << "Ctrl+T opens the view";
    EXPECT_TRUE(View().isVisible());
    EXPECT_EQ(View().objectName(), QStringLiteral("trafficView"));
    EXPECT_TRUE(View().Recording());

    OpenLink();
    Click(idc::ReadSettings);
    Click(idc::Monitor);
    // Three requests and their three answers. Polling may add more before the second click stops
    // it, hence the count taken after that.
    ASSERT_TRUE(guitest::WaitUntil([&] { return View().Recorder().Size() >= 6; })) << "a status poll answered";
    Click(idc::Monitor);
    const size_t polled = View().Recorder().Size();
    // The request goes out and the silence gets a line of its own, so an unanswered command still
    // adds two lines.
    Repeater().InjectFault({0x2B, -1, sim::FaultKind::Silence, 0, 1, 0});
    Click(idc::ReadVersion);
    ASSERT_TRUE(Shows(static_cast<qsizetype>(polled) + 2));

    // Bytes that may differ are matched by form and number: 2 fixed and 30 others make a settings
    // answer of 32 bytes, 2 and 98 a status answer of 100.
    const ShownFrame expected[] = {
        {"->", "0x2B identification", "", "01 2B 40 3F"},
        {"<-", "0x2B identification", "ok", "01 2B 02 05 C1 A1 [0-9A-F]{2} [0-9A-F]{2}"},
        {"->", "0x03 settings read", "", "01 03 40 21"},
        {"<-", "0x03 settings read", "ok", "01 03( [0-9A-F]{2}){30}"},
        {"->", "0x04 status", "", "01 04 .. .."},
        {"<-", "0x04 status", "ok", "01 04( [0-9A-F]{2}){98}"},
    };
    const QStringList shown = ShownLines();
    double last = 0;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ShownFrame& e = expected[i];
        const std::regex line(std::string(R"(\t([0-9]+\.[0-9]{3})\t)") + e.direction + "\t" + e.command + "\t" +
                              e.judged + "\t" + e.bytes);
        std::smatch match;
        const std::string text = shown[static_cast<qsizetype>(i)].toStdString();
        ASSERT_TRUE(std::regex_match(text, match, line)) << text << "\nwanted: " << e.command << " " << e.judged;
        const double ms = std::stod(match[1]);
        EXPECT_GE(ms, last) << "time since Open runs forward";
        last = ms;
    }
    EXPECT_TRUE(std::regex_match(shown.at(shown.size() - 2).toStdString(),
                                 std::regex(R"(\t[0-9.]+\t->\t0x2B identification\t\t01 2B 40 3F)")));
    EXPECT_TRUE(std::regex_match(shown.last().toStdString(),
                                 std::regex(R"(\t[0-9.]+\t<-\t0x2B identification\tno-answer\t\(nothing\))")))
        << shown.last().toStdString();
}

// A trace saved from the window reads as orvalenctl's --trace of the same
// commands: the same heading, and line for line the same port, direction,
// bytes and judgement.
TEST_F(TrafficViewTest, SavedTraceHasTheLinesOfOrvalenctlTrace)
{
    OpenView();
    OpenLink();
    Click(idc::ReadSettings);
    const std::vector<std::string> window = SaveTrace(folder_.PathOf("window.txt"));
    // Frees the port for the command line tool, which opens it itself below.
    Click(idc::Close);

    const std::string identify = folder_.PathOf("identify.txt");
    const std::string settings = folder_.PathOf("settings.txt");
    ASSERT_EQ(testsupport::RunCli({"--port", PortPath(), "--trace", identify, "identify"}).exit, 0);
    ASSERT_EQ(testsupport::RunCli({"--port", PortPath(), "--trace", settings, "settings", "read"}).exit, 0);
    std::vector<std::string> tool = FileLines(identify);
    const std::vector<std::string> more = FileLines(settings);
    ASSERT_FALSE(more.empty());
    // Each run of the tool writes its own heading; the second is dropped so that the joined lines
    // have one, as the window's trace does.
    tool.insert(tool.end(), more.begin() + 1, more.end());

    ASSERT_EQ(window.size(), 5u) << testing::PrintToString(window);
    ASSERT_EQ(window.size(), tool.size()) << testing::PrintToString(tool);
    EXPECT_EQ(window[0], tool[0]) << "the same heading";
    for (size_t i = 1; i < window.size(); ++i) {
        EXPECT_EQ(Untimed(window[i]), Untimed(tool[i]));
        EXPECT_TRUE(std::regex_search(window[i], std::regex(R"(^ *[0-9]+\.[0-9]{3} )"))) << window[i];
    }
}

TEST_F(TrafficViewTest, SaveTellsTheSystemsReason)
{
    OpenView();
    // The missing folder makes the open fail with ENOENT, whose system text the message must carry
    // next to the path.
    const std::string path = folder_.PathOf("no-such-folder/trace.txt");
    SaveTrace(path);
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(boxes_.Boxes()[0].text.contains(QString::fromStdString(path)));
    EXPECT_TRUE(boxes_.Boxes()[0].text.contains(QLatin1String(std::strerror(ENOENT))))
        << boxes_.Boxes()[0].text.toStdString();
}

// Closed, the view is no observer of the link and records nothing; Esc
// closes it, and Tab walks out of the lines.
TEST_F(TrafficViewTest, ClosedViewRecordsNothing)
{
    OpenView();
    // Keyboard focus needs an active window; without this wait setFocus might not make Lines() the
    // application's focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
    Lines()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(guitest::WaitUntil([&] { return QApplication::focusWidget() == Lines(); }));
    QTest::keyClick(Lines(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), Lines()) << "no keyboard trap";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(View().isVisible());
    EXPECT_FALSE(View().Recording());

    OpenLink();
    Click(idc::ReadSettings);
    EXPECT_EQ(View().Recorder().Size(), 0u);

    // The link is already open here, so the view must attach to it midway; the two lines are the
    // settings read alone, without the frames missed before.
    OpenView();
    EXPECT_TRUE(View().Recording());
    Click(idc::ReadSettings);
    EXPECT_TRUE(Shows(2));
}

// The view follows the link through Close and Open, counting from the latest
// Open.
TEST_F(TrafficViewTest, TimesCountFromTheLatestOpen)
{
    OpenView();
    OpenLink();
    const auto firstOpen = std::chrono::steady_clock::now();
    Click(idc::Close);
    // The pause tells the two origins apart: a frame counted from the first Open would read more
    // than 300 ms, above the bound below as long as the second Open is quick.
    ASSERT_TRUE(guitest::WaitUntil(
        [&] { return std::chrono::steady_clock::now() - firstOpen > std::chrono::milliseconds(300); }));
    const auto secondOpen = std::chrono::steady_clock::now();
    OpenLink();
    const double sinceSecondOpen =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - secondOpen).count();

    std::vector<RecordedFrame> frames;
    View().Recorder().TakeFrom(0, frames);
    // Frames 0 and 1 belong to the first Open, 2 and 3 to the second. The recorder holds no entry
    // for the reopening, while the view puts a line at index 2 and moves the later frames down by
    // one.
    ASSERT_EQ(frames.size(), 4u) << "both Opens' identifications";
    EXPECT_LE(frames[2].ms, sinceSecondOpen) << "counted from the second Open";
    EXPECT_EQ(*frames[2].port, PortPath());
    ASSERT_TRUE(Shows(5)) << "both Opens' frames and one line between them";
    EXPECT_EQ(ShownLines()[2], QtText(kTextTrafficReopenedFormat).arg(QString::fromStdString(PortPath())));
    EXPECT_TRUE(ShownLines()[3].contains(QLatin1String(">\t0x2B identification"))) << ShownLines()[3].toStdString();
}

// A firmware update runs on a worker thread of its own; the view sees its
// frames as it sees the window's.
class TrafficDuringUpdate : public TrafficViewTest {
protected:
    sim::DeviceConfig Device() const override { return testsupport::QuickDevice(); }
    // StartWorkerThread makes the update run off the GUI thread, so the recorder is filled from
    // one thread and read by the view in another.
    UpdateLaunch Launch() const override { return {std::chrono::milliseconds(150), StartWorkerThread}; }
};

TEST_F(TrafficDuringUpdate, ShowsTheUpdatesFramesFromItsWorker)
{
    OpenView();
    OpenLink();
    Control<QLineEdit>(idc::ImagePath)
        ->setText(QString::fromStdString(folder_.Write("app.bin", testsupport::MakeImage(20000, 4))));
    Click(idc::FirmwareUpdate);
    ASSERT_TRUE(View().Recording()) << "the observer stays set through the update";

    ASSERT_TRUE(
        guitest::WaitUntil([&] { return Lines()->toPlainText().contains(QLatin1String("0x15/0xF0 flash finish")); }));
    const QString text = Lines()->toPlainText();
    for (const char* step : {"0x15/0x10 boot loader entry", "0x15/0x20 flash prepare", "0x15/0x30 flash erase",
                             "0x15/0x40 flash packet 31", "0x15/0x50 flash block write at 0x08004000"})
        EXPECT_TRUE(text.contains(QLatin1String(step))) << step;
    EXPECT_FALSE(text.contains(QLatin1String("no-answer"))) << text.toStdString();
}

// Past its bound the view shows what the recorder keeps: the first frames,
// one line for those left out, and the newest; the saved trace the same.
TEST_F(TrafficViewTest, PastItsBoundKeepsTheFirstAndTheNewestFramesWithOneLineBetween)
{
    OpenView();
    FrameRecorder& recorder = View().Recorder();
    const uint8_t identify[] = {0x01, 0x2B, 0x40, 0x3F};
    const uint8_t status[] = {0x01, 0x04, 0xC1, 0xF0};
    const uint8_t reset[] = {0x01, 0x17, 0x40, 0x2E};
    const size_t head = recorder.HeadCapacity();
    const size_t tail = recorder.Capacity() - head;
    // With a head of 100 and a tail of 200, 1 + 199 frames come before the pause and 799 + 1
    // during it: 1000 sent, 300 kept, 700 left out. The two halves add up to the whole tail when
    // it is even.
    constexpr size_t kLeftOut = 700;
    recorder.Sent(identify);
    // Some come while the view is paused, so a refresh meets a gap too.
    for (size_t i = 1; i < head + tail / 2; ++i)
        recorder.Sent(status);
    // Half the tail is shown before the pause. Some of those lines are among the frames left out
    // later, so the refresh must remove lines as well as add new ones.
    ASSERT_TRUE(guitest::WaitUntil([&] { return Lines()->blockCount() == static_cast<int>(head + tail / 2); }));
    ClickView("pauseTrafficButton");
    for (size_t i = 0; i < tail / 2 + kLeftOut - 1; ++i)
        recorder.Sent(status);
    recorder.Sent(reset);
    ClickView("pauseTrafficButton");
    EXPECT_EQ(recorder.LeftOut(), kLeftOut);

    const auto leftOutLine = QtText(kTextTrafficLeftOutFormat).arg(kLeftOut);
    ASSERT_TRUE(guitest::WaitUntil([&] { return Lines()->blockCount() == static_cast<int>(head + tail + 1); }));
    QTextDocument* document = Lines()->document();
    EXPECT_TRUE(document->findBlockByNumber(0).text().contains(QLatin1String("identification")))
        << "the first frame stays";
    // Blocks count from zero, so the first frames fill 0 to head - 1 and the gap line is block
    // head.
    EXPECT_EQ(document->findBlockByNumber(static_cast<int>(head)).text(), leftOutLine);
    EXPECT_TRUE(ShownLines().last().contains(QLatin1String("CAN reset"))) << "the newest is there";

    // Each new frame pushes the oldest of the tail out, so the count left out goes from 700 to 710
    // and the number of lines stays the same. No events run during the loop, so the refresh that
    // shows one of the ten shows them all.
    for (int i = 0; i < 10; ++i)
        recorder.Sent(identify);
    ASSERT_TRUE(guitest::WaitUntil([&] { return ShownLines().last().contains(QLatin1String("identification")); }));
    EXPECT_EQ(Lines()->blockCount(), static_cast<int>(head + tail + 1)) << "no more than it keeps";
    EXPECT_EQ(document->findBlockByNumber(static_cast<int>(head)).text(),
              QtText(kTextTrafficLeftOutFormat).arg(kLeftOut + 10));

    const std::vector<std::string> trace = SaveTrace(folder_.PathOf("long.txt"));
    ASSERT_EQ(trace.size(), 1 + head + 1 + tail);
    EXPECT_NE(trace[1].find("-> 01 2B 40 3F"), std::string::npos);
    EXPECT_EQ(trace[1 + head], "# " + std::to_string(kLeftOut + 10) + " frames left out here");
}

// Pause freezes the lines while recording goes on; resume shows what came
// meanwhile; Clear empties both.
TEST_F(TrafficViewTest, PauseFreezesTheLinesAndClearEmptiesThem)
{
    OpenView();
    OpenLink();
    ASSERT_TRUE(Shows(2));
    ClickView("pauseTrafficButton");
    EXPECT_TRUE(View().Paused());
    Click(idc::ReadSettings);
    auto* state = View().findChild<QLabel*>(QStringLiteral("trafficState"));
    // Two identification frames shown before the pause and two of the settings read recorded
    // during it. The label goes on counting, which gives the test something to wait for before it
    // looks at the frozen lines.
    const QString fourKept = QtText(kTextTrafficPausedFormat).arg(4).arg(View().Recorder().Capacity());
    ASSERT_TRUE(guitest::WaitUntil([&] { return state->text() == fourKept; })) << state->text().toStdString();
    EXPECT_EQ(ShownLines().size(), 2) << "frozen while paused";

    ClickView("pauseTrafficButton");
    EXPECT_FALSE(View().Paused());
    // No wait is needed: the click that resumes brings the lines up to date before it returns.
    EXPECT_EQ(ShownLines().size(), 4) << "what came meanwhile";

    ClickView("clearTrafficButton");
    EXPECT_EQ(ShownLines().size(), 0);
    EXPECT_EQ(View().Recorder().Size(), 0u);
    Click(idc::ReadSettings);
    EXPECT_TRUE(Shows(2));
}

// In each language every button has a mnemonic of its own and the lines a
// name a screen reader can say; the context menu has the entry.
TEST_F(TrafficViewTest, NamesAndMnemonicsInBothLanguages)
{
    for (Language language : {Language::Korean, Language::English}) {
        SCOPED_TRACE(LanguageCode(language));
        InstallLanguage(language);
        CSerialPort port;
        CTrafficView view(nullptr, port);
        QStringList keys;
        for (QPushButton* button : view.findChildren<QPushButton*>()) {
            // Gives Alt+S for a text with "&S" and an empty sequence for one without a mnemonic.
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            EXPECT_FALSE(key.isEmpty()) << button->text().toStdString();
            EXPECT_FALSE(keys.contains(key.toString())) << button->text().toStdString();
            keys << key.toString();
        }
        EXPECT_EQ(keys.size(), 3);
        const QString spoken = view.findChild<QWidget*>(QStringLiteral("trafficLines"))->accessibleName();
        // The range is that of the Hangul syllables. Comparing with the language checks both ways:
        // a Korean name must have one, an English name must not.
        const bool hangul = spoken.contains(QRegularExpression(QStringLiteral("[\\x{AC00}-\\x{D7A3}]")));
        EXPECT_EQ(hangul, language == Language::Korean) << spoken.toStdString();
    }
    InstallLanguage(Language::Korean);
    auto* menu = Window().findChild<QMenu*>(QStringLiteral("windowMenu"));
    ASSERT_NE(menu, nullptr);
    QAction* entry = Window().findChild<QAction*>(QStringLiteral("trafficViewAction"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(menu->actions().contains(entry));
    EXPECT_EQ(entry->text(), Utf8(kTextTrafficViewMenu));
    entry->trigger();
    EXPECT_TRUE(View().isVisible());
}

} // namespace
