/*
 * Shows the frames recorded from a port as lines of a read-only text, fetched by a timer. Showing
 * the view makes its recorder the port's observer; Refresh then takes the frames from shownUpTo_
 * on, appends their lines and trims the text to what the recorder keeps. The text is laid out as
 * head lines, one left-out line and tail lines, and headLines_, tailLines_ and leftOutShown_ must
 * change together with it, because trimming finds its lines by number. Saving reads the recorder,
 * not the text, so a pause does not shorten the trace.
 */
#include "app/traffic_view.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/window_place.h"
#include "link/serial_port.h"
#include "link/trace_line.h"
#include "res/texts_traffic_view.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/ui_text.h"

namespace {

constexpr QSize kFirstSize(1100, 600);
constexpr double kFirstScreenShare = 0.8;

// The widest text each column may hold, so no row pushes the next column.
constexpr const char* kWidestTime = "000000000.000";
constexpr const char* kWidestCommands[] = {"0x15/0x50 flash block write at 0x08004000", "0x15/0x40 flash packet 65535",
                                           "0xFF/0xFF unknown"};
constexpr const char* kWidestJudged = "foreign-answer";

// A block is one line of the text, numbered from 0; the cursor stands at its start.
QTextCursor BlockCursor(QTextDocument* document, int block)
{
    return QTextCursor(document->findBlockByNumber(block));
}

} // namespace

// Only builds the window. Recording waits for showEvent, so a view never shown does not touch the
// port's observer.
CTrafficView::CTrafficView(QWidget* parent, CSerialPort& port) : QWidget(parent, Qt::Window), port_(port)
{
    setObjectName(QStringLiteral("trafficView"));
    setWindowTitle(QtText(kTextTrafficViewTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeButtons());
    // Under the buttons, across the window: a narrow screen wraps it, never squeezes it.
    state_ = new QLabel;
    state_->setObjectName(QStringLiteral("trafficState"));
    state_->setWordWrap(true);
    layout->addWidget(state_);

    auto* columns = new QLabel(QtText(kTextTrafficColumns));
    columns->setWordWrap(true);
    layout->addWidget(columns);

    lines_ = new QPlainTextEdit;
    lines_->setObjectName(QStringLiteral("trafficLines"));
    lines_->setAccessibleName(QtText(kTextTrafficListName));
    lines_->setReadOnly(true);
    lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Must follow setFont, as the stops are measured in the font of lines_.
    SetColumnStops();
    // Tab leaves the lines for the buttons; the text itself takes no tabs.
    lines_->setTabChangesFocus(true);
    layout->addWidget(lines_, 1);
    setTabOrder(save_, lines_);

    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &CTrafficView::Refresh);

    // Esc closes the view as it closes a dialog.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    ShowState();
}

// The port must outlive the view, and must not keep a pointer to recorder_, which dies with it.
// The check leaves an observer set by someone else in place.
CTrafficView::~CTrafficView()
{
    if (Recording())
        port_.SetObserver(nullptr);
}

QWidget* CTrafficView::MakeButtons()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    pause_ = new QPushButton(QtText(kTextTrafficPause));
    pause_->setObjectName(QStringLiteral("pauseTrafficButton"));
    clear_ = new QPushButton(QtText(kTextTrafficClear));
    clear_->setObjectName(QStringLiteral("clearTrafficButton"));
    save_ = new QPushButton(QtText(kTextSaveTrace));
    save_->setObjectName(QStringLiteral("saveTraceButton"));
    row->addWidget(pause_);
    row->addWidget(clear_);
    row->addWidget(save_);
    row->addStretch(1);
    connect(pause_, &QPushButton::clicked, this, &CTrafficView::OnPause);
    connect(clear_, &QPushButton::clicked, this, &CTrafficView::OnClear);
    connect(save_, &QPushButton::clicked, this, &CTrafficView::OnSaveTrace);
    return bar;
}

// Asks the port instead of keeping a flag, so it turns false as soon as another observer takes
// over. It stays true through a pause.
bool CTrafficView::Recording() const
{
    return port_.Observer() == &recorder_;
}

// Passed on even while the view does not record, so the recorder knows the current link when the
// view is shown later.
void CTrafficView::OnLinkOpened(const std::string& port, std::chrono::steady_clock::time_point at)
{
    recorder_.LinkOpened(port, at);
}

void CTrafficView::showEvent(QShowEvent* event)
{
    // Only the first show places the window; later ones leave it where the user put it.
    if (!placed_)
        PlaceOnScreen();
    QWidget::showEvent(event);
    port_.SetObserver(&recorder_);
    // Fetches at once what was recorded while the view was minimised, instead of one timer
    // interval later.
    Refresh();
    refresh_.start();
}

void CTrafficView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The timer stops in both cases: while minimised, frames gather in the recorder alone. A
    // spontaneous event is one from the window system, such as minimising.
    refresh_.stop();
    // Minimised, it still records; closed, the link runs without it.
    if (!event->spontaneous() && Recording())
        port_.SetObserver(nullptr);
}

void CTrafficView::PlaceOnScreen()
{
    // Without a screen placed_ stays false, so the next show tries again.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setGeometry(CentredPlace(kFirstSize, screen->availableGeometry(), kFirstScreenShare));
    placed_ = true;
}

// Tab stops from the font's own widths: the time right-aligned, the other
// columns left-aligned, each as wide as its widest text. A proportional
// "fixed" font (a desktop's choice) lines them up as well as a true one.
void CTrafficView::SetColumnStops()
{
    // With a font 8 pixels wide per character, the time takes 13 characters and the first stop is
    // at 104. The gap of 24 puts the direction at 128, the command at 128 + 16 + 24 = 168, the
    // judgement at 168 + 328 + 24 = 520 and the bytes at 520 + 112 + 24 = 656.
    const QFontMetricsF metrics(lines_->font());
    const qreal gap = metrics.horizontalAdvance(QStringLiteral("000"));
    qreal command = 0;
    for (const char* widest : kWidestCommands)
        command = std::max(command, metrics.horizontalAdvance(QString::fromLatin1(widest)));
    QList<QTextOption::Tab> stops;
    qreal at = metrics.horizontalAdvance(QString::fromLatin1(kWidestTime));
    stops << QTextOption::Tab(at, QTextOption::RightTab);
    at += gap;
    stops << QTextOption::Tab(at, QTextOption::LeftTab);
    at += metrics.horizontalAdvance(QStringLiteral("<-")) + gap;
    stops << QTextOption::Tab(at, QTextOption::LeftTab);
    at += command + gap;
    stops << QTextOption::Tab(at, QTextOption::LeftTab);
    at += metrics.horizontalAdvance(QString::fromLatin1(kWidestJudged)) + gap;
    stops << QTextOption::Tab(at, QTextOption::LeftTab);
    // Changes a copy of the present option, so its other settings, such as the wrap mode, are
    // kept.
    QTextOption option = lines_->document()->defaultTextOption();
    option.setTabs(stops);
    lines_->document()->setDefaultTextOption(option);
}

void CTrafficView::Refresh()
{
    // While paused, shownUpTo_ stands still, so the first refresh after it takes up where the
    // lines stopped. The state line below still follows the growing count.
    if (!paused_) {
        taken_.clear();
        shownUpTo_ = recorder_.TakeFrom(shownUpTo_, taken_);
        if (!taken_.empty()) {
            QString text;
            // A rough length per line, only to save reallocations; longer lines still fit.
            text.reserve(static_cast<qsizetype>(taken_.size()) * 120);
            const uint64_t headEnd = recorder_.HeadEnd();
            for (const RecordedFrame& frame : taken_)
                AppendLines(frame, frame.number < headEnd, text);
            // appendPlainText starts a new line by itself, so `text` must neither begin nor end
            // with a line break; AppendLines puts breaks only between lines.
            lines_->appendPlainText(text);
            lastShown_ = taken_.back();
            // Comes after the append, since it counts on the new lines being in the document.
            TrimToRecorder();
        }
    }
    ShowState();
}

void CTrafficView::AppendLines(const RecordedFrame& frame, bool head, QString& text)
{
    // The line of a later Open is counted with the frame it precedes. An uncounted line would
    // shift the block numbers TrimToRecorder works with.
    int& counted = head ? headLines_ : tailLines_;
    const RecordedFrame* before = lastShown_ ? &*lastShown_ : nullptr;
    if (LinkReopenedBetween(before, frame)) {
        if (!text.isEmpty())
            text += u'\n';
        text += QtText(kTextTrafficReopenedFormat).arg(QtText(frame.port ? *frame.port : std::string()));
        ++counted;
    }
    if (!text.isEmpty())
        text += u'\n';
    text += QString::fromStdString(TrafficLineOf(frame));
    ++counted;
    // Set last, because `before` points into lastShown_.
    lastShown_ = frame;
}

// With 3 head lines, keep 4 and 6 tail lines, blocks 0 to 2 are the head, 3 is the left-out line
// and 4 to 9 the tail. The selection runs from the start of block 4 to the start of block 4 + 6 -
// 4 = 6, so the two oldest tail lines go and four remain.
void CTrafficView::TrimToRecorder()
{
    const uint64_t leftOut = recorder_.LeftOut();
    if (leftOut == 0)
        return;
    QTextDocument* document = lines_->document();
    // Frames are left out only once the recorder is full: its ring is the newest.
    const int keep = static_cast<int>(recorder_.Capacity() - recorder_.HeadCapacity());
    if (!leftOutShown_) {
        // Block headLines_ is still the first tail line here; the break pushes it down and leaves
        // an empty block for the left-out line, which tailLines_ does not count.
        BlockCursor(document, headLines_).insertText(QStringLiteral("\n"));
        leftOutShown_ = true;
    }
    const int first = headLines_ + 1;
    if (tailLines_ > keep) {
        QTextCursor cursor = BlockCursor(document, first);
        cursor.setPosition(document->findBlockByNumber(first + tailLines_ - keep).position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        tailLines_ = keep;
    }
    QTextCursor marker = BlockCursor(document, headLines_);
    // Selects the old count without the line break after it, so inserting replaces the text and
    // the block numbers stay.
    marker.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    marker.insertText(QtText(kTextTrafficLeftOutFormat).arg(leftOut));
}

void CTrafficView::ShowState()
{
    const QString kept = QString::number(recorder_.Size());
    const QString most = QString::number(recorder_.Capacity());
    const QString text = QtText(paused_ ? kTextTrafficPausedFormat : kTextTrafficKeptFormat).arg(kept, most);
    // Runs on every refresh, so the label is touched only when its text changes.
    if (state_->text() != text)
        state_->setText(text);
}

void CTrafficView::OnPause()
{
    paused_ = !paused_;
    pause_->setText(QtText(paused_ ? kTextTrafficResume : kTextTrafficPause));
    // On resume this shows the waiting frames at once; on pause, with paused_ already set, it only
    // changes the state line.
    Refresh();
}

// Recorder, text and line counts are emptied together; old counts would make the next trim cut at
// the wrong blocks. A pause stays in force.
void CTrafficView::OnClear()
{
    recorder_.Clear();
    lines_->clear();
    lastShown_.reset();
    headLines_ = 0;
    tailLines_ = 0;
    leftOutShown_ = false;
    ShowState();
}

void CTrafficView::OnSaveTrace()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const SaveFileRequest request{QtText(kTextSaveTraceDialogTitle), QDir::homePath(),
                                  QString::fromUtf8(kTextTraceFileNameFormat).arg(stamp), QtText(kTextTraceFilter)};
    const QString path = ChooseSaveFile(this, request);
    // An empty path means no file was chosen, so nothing is written or reported.
    if (path.isEmpty())
        return;
    std::vector<RecordedFrame> frames;
    // From 0, so everything kept is written whatever the view shows; shownUpTo_ stays untouched.
    // Taken after the dialog, it includes frames recorded while that was open.
    recorder_.TakeFrom(0, frames);
    const std::vector<std::string> lines = TraceLinesOf(frames);
    std::string why;
    if (!frametrace::WriteTrace(StdText(path), lines, why))
        ShowMessageBox(this, QtText(kTextSaveTraceFailedFormat).arg(QDir::toNativeSeparators(path), QtText(why)),
                       MessageIcon::Error);
}
