/*
 * Plays a user at the counter view: opens it, polls a simulated repeater, logs, plots, closes and
 * exits, then compares table cells, labels, titles and log files with what the simulator must have
 * counted. Expected counts come from the fixed steps in `kSimSteps` and the number of answers, not
 * from elapsed time. Save dialogs and message boxes are replaced by `files_` and `boxes_`: a test
 * sets the answer before the click and reads the requests and boxes after it.
 */
#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

#include "app/counter_plot.h"
#include "app/window_place.h"
#include "app/counter_view_test_support.h"
#include "monitor/counter_row.h"
#include "res/dialogs_main.h"
#include "res/texts_app.h"
#include "res/texts_counter_view.h"
#include "widgets/dialog_builder.h"

namespace {

using countertest::CounterViewTest;
using countertest::FileLines;
using countertest::kCan0BusOff;
using countertest::kCan0RxComplete;
using countertest::kCan0TxComplete;
using countertest::kCan1RxComplete;
using countertest::kCan1TxComplete;
using guitest::Utf8;
using guitest::WaitUntil;
using Col = CounterTableModel::Column;

// What the simulated repeater counts between two polls (its busy bus).
constexpr uint64_t kSimSteps[] = {7, 5, 5, 7};
// Pairs with `kSimSteps` by index, so both arrays must keep the same order and length; CAN0 Tx
// complete comes first with step 7.
constexpr int kSimStepRows[] = {kCan0TxComplete, kCan0RxComplete, kCan1TxComplete, kCan1RxComplete};

// The label the main window shows left of `field`, on its row.
QString LabelBeside(QWidget& window, const QWidget* field)
{
    // Of the labels with the same top edge and left of the field, the rightmost wins: with labels
    // at x 10 and 120 and the field at 200, the one at 120. Without a match the text is empty,
    // which then fails the comparison with the table's label.
    const QLabel* best = nullptr;
    for (const QLabel* label : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->geometry().top() != field->geometry().top() || label->geometry().left() >= field->geometry().left())
            continue;
        if (!best || label->geometry().left() > best->geometry().left())
            best = label;
    }
    return best ? best->text() : QString();
}

class CounterViewWindow : public CounterViewTest {};

TEST_F(CounterViewWindow, ButtonSitsInFreeSpaceAndNoSpecifiedControlMoves)
{
    // A second dialog built from the template alone, without the window's additions, gives the
    // places to compare with.
    QDialog bare;
    widgets::BuildDialog(bare, res::MainDialogTemplate());
    const auto bareChildren = bare.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto* button = Window().findChild<QPushButton*>(QStringLiteral("counterViewButton"));
    ASSERT_NE(button, nullptr);

    const auto children = Window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int compared = 0;
    for (QWidget* child : children) {
        if (child == button || child->isWindow())
            continue;
        EXPECT_FALSE(child->geometry().intersects(button->geometry()))
            << child->objectName().toStdString() << " " << guitest::TextOf(child).toStdString();
        // Controls are paired by their order among the children, so what the window adds must come
        // after the template's own; an addition in between would shift the partners.
        const int index = static_cast<int>(children.indexOf(child));
        ASSERT_LT(index, bareChildren.size());
        EXPECT_EQ(child->geometry(), bareChildren[index]->geometry()) << "control " << child->objectName().toStdString();
        ++compared;
    }
    EXPECT_EQ(compared, bareChildren.size());
    EXPECT_TRUE(Window().rect().contains(button->geometry()));
    EXPECT_EQ(button->text(), Utf8(kTextCounterViewButton));
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(Control(1052)->nextInFocusChain(), button) << "keyboard order: last, after the layout's own";
}

TEST_F(CounterViewWindow, OpensFromTheButtonTheContextMenuAndCtrlK)
{
    auto* menu = Window().findChild<QMenu*>(QStringLiteral("windowMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    QAction* viewEntry = nullptr;
    for (QAction* action : menu->actions()) {
        entries << action->text();
        if (action->text() == Utf8(kTextCounterViewMenu))
            viewEntry = action;
    }
    EXPECT_TRUE(entries.contains(Utf8(kTextAboutMenu))) << entries.join(QLatin1Char('|')).toStdString();
    ASSERT_NE(viewEntry, nullptr);

    using Opener = std::function<void()>;
    const std::pair<const char*, Opener> openers[] = {
        {"button", [&] { guitest::Click(Window().findChild<QWidget*>(QStringLiteral("counterViewButton"))); }},
        {"context menu", [&] { viewEntry->trigger(); }},
        {"Ctrl+K", [&] { QTest::keyClick(Control(1000), Qt::Key_K, Qt::ControlModifier); }},
    };
    for (const auto& [name, open] : openers) {
        SCOPED_TRACE(name);
        // Hidden first, so that a visible view is this opener's work. In the first round there may
        // be no view yet.
        if (Window().CounterView())
            Window().CounterView()->hide();
        open();
        auto* view = Window().findChild<QWidget*>(QStringLiteral("counterView"));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(view->isWindow());
        EXPECT_FALSE(view->isModal());
    }
}

TEST_F(CounterViewWindow, RowsAreTheMainWindowsCountersWithItsLabels)
{
    QAbstractItemModel* model = Table()->model();
    ASSERT_EQ(model->rowCount(), 24);
    // Row n shows the field with control number 1025 + n, so rows 0 to 23 stand for 1025 to 1048.
    for (int row = 0; row < 24; ++row)
        EXPECT_EQ(Cell(row, Col::Label), LabelBeside(Window(), Control(1025 + row))) << "row " << row;
    EXPECT_EQ(View().findChild<QLabel*>(QStringLiteral("pollingState"))->text(), Utf8(kTextPollingWaiting));
}

TEST_F(CounterViewWindow, DeltasAndRatesFollowTheSimulatorsSteps)
{
    View();
    StartPolling();
    // With exactly 8 answers there are 7 steps: a counter with step 7 shows 49 and one with step 5
    // shows 35.
    ASSERT_TRUE(WaitForAnswers(8));
    StopPolling();
    const CounterHistory& history = View().History();
    const uint64_t steps = Answers() - 1; // the first answer is where the deltas start

    for (size_t i = 0; i < std::size(kSimStepRows); ++i) {
        const int row = kSimStepRows[i];
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(row, Col::Value), Text(1025 + row)) << "the value as the main window shows it";
        EXPECT_EQ(Cell(row, Col::Delta), QString::number(kSimSteps[i] * steps));
        ASSERT_TRUE(history.RateLastSecond(row).has_value());
        EXPECT_EQ(Cell(row, Col::RateSecond), QString::fromStdString(FormatRate(*history.RateLastSecond(row))));
        EXPECT_EQ(Cell(row, Col::RateMinute), QString::fromStdString(FormatRate(*history.RateLastMinute(row))));
        // Every counter counts over the same answer times, so the rates
        // stand as the steps do, however fast the answers came.
        EXPECT_NEAR(*history.RateLastMinute(row) * 7.0 / double(kSimSteps[i]), *history.RateLastMinute(0), 1e-6);
        // The proportion above would hold for rates that are all zero as well, so they must also
        // be positive.
        EXPECT_GT(*history.RateLastMinute(row), 0.0);
    }
    EXPECT_EQ(Cell(kCan0BusOff, Col::Delta), QStringLiteral("0"));
    EXPECT_EQ(Cell(kCan0BusOff, Col::RateSecond), QStringLiteral("0.000"));
    EXPECT_EQ(View().findChild<QLabel*>(QStringLiteral("pollingState"))->text(),
              Utf8(kTextPollingStoppedFormat).arg(Utf8(kTextPollingStopReasons[0])));
}

TEST_F(CounterViewWindow, AWrapShowsAsAWrapNotAsAJump)
{
    // Starts at 4294967285, 10 below the 32-bit maximum. Counting by 7, it goes from 4294967292 to
    // 3, and that step has to add 7 to the delta; four answers are enough to cross the edge once.
    ChangeDeviceCounters([](StatusCounters& c) { c.can0[0] = 0xFFFFFFFFu - 10u; });
    View();
    StartPolling();
    ASSERT_TRUE(WaitForAnswers(4));
    StopPolling();

    EXPECT_EQ(View().History().Wraps(kCan0TxComplete), 1u);
    EXPECT_EQ(Cell(kCan0TxComplete, Col::Delta), QString::number(7 * (Answers() - 1)));
    EXPECT_TRUE(Cell(kCan0TxComplete, Col::State).contains(Utf8(kTextWrapMarkerFormat).arg(1)));
    EXPECT_FALSE(Cell(kCan0TxComplete, Col::State).contains(Utf8(kTextLatchedMarker))) << "not an error counter";
    EXPECT_TRUE(Cell(kCan0RxComplete, Col::State).isEmpty());
}

TEST_F(CounterViewWindow, AnErrorCounterThatCountedStaysMarkedUntilReset)
{
    View();
    StartPolling();
    // The base must stand before the counter is raised, or the extra count would be part of the
    // first answer and no change.
    ASSERT_TRUE(WaitForAnswers(2));
    ChangeDeviceCounters([](StatusCounters& c) { c.can0[2] += 1; });
    const uint64_t seen = Answers();
    ASSERT_TRUE(WaitForAnswers(seen + 3));

    EXPECT_EQ(Cell(kCan0BusOff, Col::Delta), QStringLiteral("1"));
    EXPECT_EQ(CellData(kCan0BusOff, Col::Label, Qt::BackgroundRole).value<QColor>(),
              CounterTableModel::kLatchedBackground);
    EXPECT_TRUE(Cell(kCan0BusOff, Col::State).contains(Utf8(kTextLatchedMarker)));
    EXPECT_FALSE(CellData(kCan0BusOff + 1, Col::Label, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(CellData(kCan0TxComplete, Col::Label, Qt::BackgroundRole).isValid()) << "counting traffic is no error";

    guitest::Click(View().findChild<QWidget*>(QStringLiteral("resetDeltas")));

    EXPECT_FALSE(CellData(kCan0BusOff, Col::Label, Qt::BackgroundRole).isValid());
    EXPECT_TRUE(Cell(kCan0BusOff, Col::State).isEmpty());
    EXPECT_EQ(Cell(kCan0BusOff, Col::Delta), QStringLiteral("0"));
    EXPECT_TRUE(Window().Monitoring()) << "the view never touches the polling";
}

TEST_F(CounterViewWindow, ARestartContinuesTheDeltasUnlessTheUserReset)
{
    View();
    StartPolling();
    ASSERT_TRUE(WaitForAnswers(3));
    StopPolling();
    const uint64_t firstRunDelta = View().History().Delta(kCan0TxComplete);

    StartPolling();
    ASSERT_TRUE(WaitForAnswers(Answers() + 2));
    StopPolling();
    // The second run goes on with the first one's answers: 3 and then 2 make 5, and a delta of 7 *
    // 4 = 28. The pause between the runs adds nothing, as the simulator counts by poll.
    EXPECT_EQ(View().History().Delta(kCan0TxComplete), 7 * (Answers() - 1));
    EXPECT_GT(View().History().Delta(kCan0TxComplete), firstRunDelta);

    // The reset drops the base while nothing is polled, so the next run's first answer becomes the
    // new one and the number of answers begins again with it.
    guitest::Click(View().findChild<QWidget*>(QStringLiteral("resetDeltas")));
    StartPolling();
    ASSERT_TRUE(WaitForAnswers(3));
    StopPolling();
    EXPECT_EQ(View().History().Delta(kCan0TxComplete), 7 * (Answers() - 1)) << "counted from the new run's first answer";
}

struct FailedPollCase {
    const char* name;
    sim::FaultKind fault;
    const char* status;
    // A silent device ends the polling; a damaged or foreign answer costs one row and polling goes
    // on.
    bool stops;
    int stopReason; // index into kTextPollingStopReasons when it stops
};

// Each case logs, meets one failed poll, and finds its gap row in the log.
TEST_F(CounterViewWindow, AFailedPollBecomesAGapRowInTheLog)
{
    const FailedPollCase cases[] = {
        {"damaged answer", sim::FaultKind::BadCrc, "bad-answer", false, 0},
        {"foreign answer", sim::FaultKind::WrongAddress, "foreign-answer", false, 0},
        {"silent device", sim::FaultKind::Silence, "no-answer", true, 3},
    };
    OpenLink();
    View();
    int n = 0;
    for (const FailedPollCase& c : cases) {
        SCOPED_TRACE(c.name);
        Repeater().ClearFaults();
        files_.answer = folder_.filePath(QStringLiteral("log%1.csv").arg(++n));
        guitest::Click(View().findChild<QWidget*>(QStringLiteral("logButton")));
        ASSERT_TRUE(View().Logging());
        InjectStatusFault(c.fault, 2, 1);
        StartPolling();
        // Ends on either outcome: six lines when polling goes on, or the stop that silence brings,
        // which leaves just the header, two good rows and the gap.
        ASSERT_TRUE(
            WaitUntil([&] { return FileLines(files_.answer).size() >= 6 || !Window().Monitoring(); }, 8000));
        EXPECT_EQ(Window().Monitoring(), !c.stops);
        if (Window().Monitoring())
            StopPolling();
        guitest::Click(View().findChild<QWidget*>(QStringLiteral("logButton")));
        ASSERT_FALSE(View().Logging());

        const std::vector<QString> lines = FileLines(files_.answer);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0], QString::fromStdString(CounterCsvHeader({.status = true})));
        const QStringList gap = lines[3].split(QLatin1Char(','));
        // One leading field, 24 counters and the status. The counters stay empty in a gap, so that
        // a reader cannot take them for zeros.
        ASSERT_EQ(gap.size(), 26);
        EXPECT_EQ(gap.back(), Utf8(c.status));
        for (int field = 1; field <= 24; ++field)
            EXPECT_TRUE(gap[field].isEmpty()) << "field " << field;
        for (size_t line = 1; line < lines.size(); ++line) {
            if (line == 3)
                continue;
            EXPECT_TRUE(lines[line].endsWith(QStringLiteral(",ok"))) << lines[line].toStdString();
        }
        if (c.stops) {
            EXPECT_EQ(View().findChild<QLabel*>(QStringLiteral("pollingState"))->text(),
                      Utf8(kTextPollingStoppedFormat).arg(Utf8(kTextPollingStopReasons[c.stopReason])));
        }
        boxes_.Clear();
    }
}

TEST_F(CounterViewWindow, TheLogDialogStartsInTheLastFolderKeptUnderANewProfileKey)
{
    guitest::WriteProfile(QStringLiteral("Serial Port"), QString::fromStdString(PortPath()));
    View();
    auto* logButton = View().findChild<QWidget*>(QStringLiteral("logButton"));
    files_.answer = folder_.filePath(QStringLiteral("first.csv"));
    // Starts and ends a log; ending asks for no file. Three clicks therefore leave two requests,
    // and the empty answer to the second starts nothing.
    guitest::Click(logButton);
    guitest::Click(logButton);
    files_.answer.clear(); // the user cancels the second time
    guitest::Click(logButton);

    ASSERT_EQ(files_.requests.size(), 2u);
    EXPECT_EQ(files_.requests[1].folder, folder_.path());
    EXPECT_FALSE(View().Logging());
    EXPECT_EQ(guitest::ReadProfile(QStringLiteral("Counter Log Folder")).toString(), folder_.path());
    EXPECT_EQ(guitest::ReadProfile(QStringLiteral("Serial Port")).toString(), QString::fromStdString(PortPath()));
    EXPECT_EQ(FileLines(folder_.filePath(QStringLiteral("first.csv"))).size(), 1u) << "the header alone";
}

TEST_F(CounterViewWindow, AnUnwritableLogStopsLoggingWithAMessageAndPollingGoesOn)
{
    // `/dev/full` opens but refuses each write for lack of space; the other path already fails to
    // open. Since logging must be off right after the click, the header has to reach the file at
    // once and not wait in a buffer.
    const QString cases[] = {QStringLiteral("/dev/full"), folder_.filePath(QStringLiteral("no/such/folder/log.csv"))};
    View();
    StartPolling();
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        boxes_.Clear();
        files_.answer = path;
        guitest::Click(View().findChild<QWidget*>(QStringLiteral("logButton")));
        EXPECT_FALSE(View().Logging());
        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        EXPECT_TRUE(boxes_.Boxes()[0].text.contains(path));
        EXPECT_EQ(boxes_.Boxes()[0].icon, MessageIcon::Error);
    }
    const uint64_t seen = Answers();
    EXPECT_TRUE(WaitForAnswers(seen + 2));
    EXPECT_TRUE(Window().Monitoring());
}

// The file may grow only so far: the disk is full from then on.
TEST_F(CounterViewWindow, ADiskThatFillsUpStopsTheLogNotThePolling)
{
    View();
    StartPolling();
    files_.answer = folder_.filePath(QStringLiteral("full.csv"));
    guitest::Click(View().findChild<QWidget*>(QStringLiteral("logButton")));
    ASSERT_TRUE(View().Logging());
    ASSERT_TRUE(WaitUntil([&] { return FileLines(files_.answer).size() >= 3; }));

    // `RLIMIT_FSIZE` caps the size of files this process writes. Going past it raises SIGXFSZ,
    // which by default ends the process; ignored, the write fails with an error instead, as on a
    // full disk.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Room for 400 bytes more: a few rows may still fit before a write fails, perhaps in the
    // middle of a row.
    small.rlim_cur = static_cast<rlim_t>(QFileInfo(files_.answer).size() + 400);
    setrlimit(RLIMIT_FSIZE, &small);
    // Kept in a variable, not asserted: an assertion would leave the test before the limit is
    // lifted, and later writes in the process could fail too.
    const bool stopped = WaitUntil([&] { return !View().Logging(); });
    // The limit goes first, the signal handler after it, so that no write can meet the low limit
    // with the default action in place.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(stopped);
    ASSERT_TRUE(WaitUntil([&] { return !boxes_.Boxes().empty(); }));
    EXPECT_TRUE(boxes_.Boxes()[0].text.contains(files_.answer));
    EXPECT_TRUE(Window().Monitoring());
    const uint64_t seen = Answers();
    EXPECT_TRUE(WaitForAnswers(seen + 2));
    // A row cut short by the limit must not stay in the file: each line needs its 26 fields.
    for (const QString& line : FileLines(files_.answer))
        EXPECT_EQ(line.split(QLatin1Char(',')).size(), 26) << "only whole rows: " << line.toStdString();
}

// The program is killed while it logs; every row it had written is still
// there, whole.
TEST(CounterLogKill, RowsWrittenBeforeAKillSurviveIt)
{
    // There is no fixture here, so the application object that the waiting needs is made by hand.
    guitest::Application();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("night.csv"));
    QProcess child;
    child.start(QStringLiteral(COUNTER_LOG_CHILD), {path});
    ASSERT_TRUE(child.waitForStarted(5000));
    // Also ends when the child stops by itself, so a failed start is reported at once with its
    // error output and does not use up the ten seconds.
    ASSERT_TRUE(WaitUntil([&] { return FileLines(path).size() >= 8 || child.state() == QProcess::NotRunning; }, 10000));
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    const std::vector<QString> before = FileLines(path);

    // On Unix this is SIGKILL: no handler, destructor or buffer flush runs in the child, so just
    // what it had already handed to the system is left.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const std::vector<QString> after = FileLines(path);
    // More rows may have been added between reading the file and the kill; the earlier ones must
    // be unchanged and the new ones whole as well.
    ASSERT_GE(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "line " << i;
    EXPECT_EQ(after[0], QString::fromStdString(CounterCsvHeader({.status = true})));
    for (size_t i = 1; i < after.size(); ++i) {
        const QStringList fields = after[i].split(QLatin1Char(','));
        ASSERT_EQ(fields.size(), 26) << after[i].toStdString();
        EXPECT_EQ(fields.back(), QStringLiteral("ok"));
    }
}

TEST_F(CounterViewWindow, TickedCountersArePlottedCan0SolidCan1Dashed)
{
    View().show();
    StartPolling();
    QAbstractItemModel* model = Table()->model();
    for (int row : {kCan0TxComplete, kCan1TxComplete})
        model->setData(model->index(row, Col::Label), Qt::Checked, Qt::CheckStateRole);
    ASSERT_TRUE(WaitForAnswers(12));
    StopPolling();

    auto* plot = View().findChild<CounterPlot*>(QStringLiteral("counterPlot"));
    ASSERT_NE(plot, nullptr);
    plot->repaint();
    EXPECT_TRUE(plot->Shown(kCan0TxComplete));
    EXPECT_TRUE(plot->Shown(kCan1TxComplete));
    EXPECT_FALSE(plot->Shown(kCan0RxComplete));
    EXPECT_TRUE(plot->DrawnLine(kCan0RxComplete).empty());
    EXPECT_EQ(plot->LinePen(kCan0TxComplete).style(), Qt::SolidLine);
    EXPECT_EQ(plot->LinePen(kCan1TxComplete).style(), Qt::DashLine);
    ASSERT_FALSE(plot->DrawnLine(kCan0TxComplete).empty());
    EXPECT_GE(plot->DrawnLine(kCan0TxComplete).front().size(), 1);

    // No repaint follows, so unticking has to drop the drawn line by itself.
    model->setData(model->index(kCan0TxComplete, Col::Label), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(plot->Shown(kCan0TxComplete));
    EXPECT_TRUE(plot->DrawnLine(kCan0TxComplete).empty());
}

// Polling began with the view closed: opened later, it counts from the first
// poll all the same.
TEST_F(CounterViewWindow, DeltasCountFromTheFirstPollEvenWithTheViewClosed)
{
    ChangeDeviceCounters([](StatusCounters& c) { c.can0[0] = 1000; });
    OpenLink();
    Click(1054);
    ASSERT_TRUE(Window().Monitoring());
    QLineEdit* field = Control<QLineEdit>(1025 + kCan0TxComplete);
    // From 1000 in steps of 7, a reading of 1070 needs at least ten answers, the number asked for
    // below, even if the first one already read 1007.
    ASSERT_TRUE(WaitUntil([&] { return field->text().toULongLong() >= 1000 + 7 * 10; }));
    ASSERT_FALSE(Window().CounterView() && Window().CounterView()->isVisible());

    Window().OnCounterView();
    StopPolling();
    const CounterHistory& history = View().History();
    EXPECT_GE(history.Polls(PollStatus::Ok), 10u);
    EXPECT_EQ(history.Delta(kCan0TxComplete), 7 * (history.Polls(PollStatus::Ok) - 1));
    // Value minus delta gives the first answer, 1000 or 1007. Had counting begun with the opening
    // of the view, it would be 1070 or more.
    EXPECT_LE(history.Value(kCan0TxComplete) - history.Delta(kCan0TxComplete), 1000u + 7u) << "the first answer";
}

// The view opens inside the screen's available area: at first, after a
// place was kept, and when the kept place lies beyond a smaller screen.
TEST_F(CounterViewWindow, OpensInsideTheScreenAndComesBackWhereItWas)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    View().show();
    EXPECT_TRUE(available.contains(View().frameGeometry()))
        << "first open " << View().width() << "x" << View().height() << ", at least "
        << View().minimumSizeHint().width() << "x" << View().minimumSizeHint().height();
    EXPECT_GT(View().width(), available.width() / 2);

    // Half the screen, but not below the view's minimum size hint, and at most the screen less 80
    // by 100, twice the offset of 40 and 50. The place then fits as it stands and comes back
    // unchanged.
    const QSize smaller = (available.size() / 2).expandedTo(View().minimumSizeHint());
    const QRect chosen(available.topLeft() + QPoint(40, 50), smaller.boundedTo(available.size() - QSize(80, 100)));
    View().setGeometry(chosen);
    View().close();
    EXPECT_EQ(guitest::ReadProfile(QStringLiteral("Counter View Place")).toString(),
              QStringLiteral("%1,%2,%3,%4").arg(chosen.x()).arg(chosen.y()).arg(chosen.width()).arg(chosen.height()));
    // The next `View()` belongs to a new window, which has to read the place from the profile.
    CloseWindow();
    View().show();
    EXPECT_EQ(View().geometry(), chosen) << "a new start, the place kept";

    CloseWindow();
    // Written after closing, since closing an open view stores its own place and would overwrite
    // this one. The numbers are x, y, width and height.
    guitest::WriteProfile(QStringLiteral("Counter View Place"), QStringLiteral("3000,2000,2500,1800"));
    View().show();
    EXPECT_TRUE(available.contains(View().frameGeometry()))
        << "a place from a bigger screen: " << PlaceText(View().frameGeometry()).toStdString() << " in "
        << PlaceText(available).toStdString();
    EXPECT_GT(View().width(), 0);
    // Shrunk as a first opening is, with room for the desktop's frame.
    EXPECT_LE(View().height(), static_cast<int>(available.height() * 0.9));
    EXPECT_LE(View().width(), static_cast<int>(available.width() * 0.9));
}

// While the view is closed a running log shows in the main window's title,
// and Exit asks before it ends the log.
TEST_F(CounterViewWindow, AClosedViewsLogShowsInTheTitleAndExitAsksFirst)
{
    const QString title = Window().windowTitle();
    View().show();
    files_.answer = folder_.filePath(QStringLiteral("night.csv"));
    guitest::Click(View().findChild<QWidget*>(QStringLiteral("logButton")));
    ASSERT_TRUE(View().Logging());
    EXPECT_EQ(Window().windowTitle(), title) << "the open view shows the log itself";

    View().close();
    EXPECT_EQ(Window().windowTitle(), title + Utf8(kTextTitleLogSuffix));
    EXPECT_TRUE(Window().windowTitle().startsWith(title)) << "the specified title stays whole";

    // Set before the click: Exit asks during the click, and the question is answered from here.
    boxes_.answerYes = false;
    Click(res::idc::Exit);
    ASSERT_EQ(boxes_.Questions().size(), 1u);
    EXPECT_TRUE(boxes_.Questions()[0].text.contains(QFileInfo(files_.answer).fileName()));
    EXPECT_TRUE(Window().isVisible()) << "No keeps the program and the log";
    EXPECT_TRUE(View().Logging());

    Window().OnCounterView();
    EXPECT_EQ(Window().windowTitle(), title);
    guitest::Click(View().findChild<QWidget*>(QStringLiteral("logButton")));
    EXPECT_EQ(Window().windowTitle(), title);
    // Drops the question from the first Exit, so that an empty list proves the second asked
    // nothing.
    boxes_.Clear();
    Click(res::idc::Exit);
    EXPECT_TRUE(boxes_.Questions().empty()) << "nothing to lose";
    EXPECT_FALSE(Window().isVisible());
}

} // namespace
