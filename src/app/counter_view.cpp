/*
 * Feeds the poll results it is handed into a history and, while one is active, a log, then shows
 * the history through a table model and a plot. Each answer goes to the history first, then to the
 * log, and reaches the widgets only when the window is visible; showing the window redraws
 * everything to catch up. Ticks in the table travel through the model's signal to the plot. The
 * log, its button and its label are kept in step by ShowLogState, and the window's place is loaded
 * before a show and saved on hiding.
 */
#include "app/counter_view.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>

#include "app/counter_plot.h"
#include "app/counter_table_model.h"
#include "app/profile.h"
#include "app/window_place.h"
#include "res/texts_counter_view.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/ui_text.h"

namespace {

// The plot's points are a second apart; drawing it more often shows nothing new.
constexpr auto kPlotPeriod = std::chrono::seconds(1);
// The size the view asks for on a first open, in pixels at 1x, and the share
// of the screen it takes at most.
constexpr QSize kFirstSize(1000, 1000);
constexpr double kFirstScreenShare = 0.9;

// Ctrl+Tab and Ctrl+Shift+Tab: the keys that leave a widget that keeps Tab.
std::optional<bool> FocusStepOf(const QKeyEvent& key)
{
    // Without Ctrl the key is none of the filter's business and goes on to the table.
    if (!(key.modifiers() & Qt::ControlModifier))
        return std::nullopt;
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held, so both mean a step back;
    // this has to be tested before the plain Key_Tab below, which would take the second form as a
    // step forward.
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier)))
        return false;
    if (key.key() == Qt::Key_Tab)
        return true;
    return std::nullopt;
}

QString Stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString StartFolder()
{
    const QString folder = LoadCounterLogFolder();
    // The remembered folder may have been deleted or be on a drive that is gone; the dialog then
    // starts in the home folder.
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
}

QString StopReasonText(PollingStop reason)
{
    // The texts are indexed by the reason's number, with BadAnswers taken as the last one: a
    // reason added after it needs this line changed too.
    static_assert(std::size(kTextPollingStopReasons) == static_cast<size_t>(PollingStop::BadAnswers) + 1);
    return QtText(kTextPollingStopReasons[static_cast<int>(reason)]);
}

} // namespace

// The order of creation matters: MakeControls makes the labels and the button that the tab order
// and the state texts below use, and MakeTable needs model_ to be set. The widgets are made
// without a parent and get one from the splitter or the layout they are added to.
CCounterView::CCounterView(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("counterView"));
    setWindowTitle(QtText(kTextCounterViewTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeControls());

    model_ = new CounterTableModel(history_, this);
    table_ = MakeTable();
    plot_ = new CounterPlot;
    plot_->setObjectName(QStringLiteral("counterPlot"));
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(table_);
    split->addWidget(plot_);
    layout->addWidget(split, 1);
    // All 24 rows in sight; the plot takes the rest.
    split->setSizes({table_->verticalHeader()->defaultSectionSize() * (kCounterFieldCount + 2), 420});
    setTabOrder(resetDeltas_, table_);
    setTabOrder(table_, plot_);

    // Esc closes the view as it closes a dialog; the log goes on.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    // With the window as context Esc works wherever the focus is, in the table and the plot too.
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    connect(model_, &CounterTableModel::PlotSelectionChanged, this, &CCounterView::UpdatePlotSelection);
    ShowPollingState(QtText(kTextPollingWaiting));
    ShowLogState();
}

CCounterView::~CCounterView()
{
    // A view destroyed while on screen saves its place here: by the time the base class destructor
    // runs, hideEvent of this class can no longer be reached.
    if (isVisible())
        KeepPlace();
}

QTableView* CCounterView::MakeTable()
{
    auto* table = new QTableView;
    table->setObjectName(QStringLiteral("counterTable"));
    table->setAccessibleName(QtText(kTextCounterTableName));
    table->setModel(model_);
    // Tab walks the window's controls, not the 144 cells; the arrows walk the cells.
    table->setTabKeyNavigation(false);
    // The filter sees Ctrl+Tab before the table does; see eventFilter.
    table->installEventFilter(this);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->resizeColumnToContents(CounterTableModel::Label);
    // Leaves out State, the last column, which stretches over the width that remains.
    for (int column = CounterTableModel::Value; column < CounterTableModel::State; ++column)
        table->setColumnWidth(column, table->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")));
    return table;
}

QWidget* CCounterView::MakeControls()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    pollingState_ = new QLabel;
    pollingState_->setObjectName(QStringLiteral("pollingState"));
    QFont bold = pollingState_->font();
    bold.setBold(true);
    pollingState_->setFont(bold);
    // Long states wrap rather than widen the window past a small screen.
    pollingState_->setWordWrap(true);
    logState_ = new QLabel;
    logState_->setObjectName(QStringLiteral("logState"));
    logState_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    logState_->setWordWrap(true);
    resetDeltas_ = new QPushButton(QtText(kTextResetDeltas));
    resetDeltas_->setObjectName(QStringLiteral("resetDeltas"));
    logButton_ = new QPushButton;
    logButton_->setObjectName(QStringLiteral("logButton"));
    saveImage_ = new QPushButton(QtText(kTextSaveImage));
    saveImage_->setObjectName(QStringLiteral("saveImage"));
    row->addWidget(pollingState_, 1);
    row->addWidget(logState_);
    row->addWidget(logButton_);
    row->addWidget(saveImage_);
    row->addWidget(resetDeltas_);
    connect(resetDeltas_, &QPushButton::clicked, this, &CCounterView::OnResetDeltas);
    connect(logButton_, &QPushButton::clicked, this, &CCounterView::OnToggleLog);
    connect(saveImage_, &QPushButton::clicked, this, &CCounterView::OnSaveImage);
    return bar;
}

void CCounterView::OnPollingStarted()
{
    ShowPollingState(QtText(kTextPollingRunning));
}

void CCounterView::OnPollAnswered(const PollTime& at, const StatusCounters& counters)
{
    // History and log come before the visibility test, so a hidden view misses no answer. The
    // table is refreshed on every answer, the plot at its own slower pace.
    history_.AddAnswer(at.steady, counters);
    WriteLog({at.wall, PollStatus::Ok, counters, std::nullopt});
    if (!isVisible())
        return;
    model_->Refresh();
    RedrawPlotAtMostOnceASecond();
}

void CCounterView::OnPollFailed(const PollTime& at, PollStatus status)
{
    history_.AddFailure(at.steady, status);
    // The row of a failed poll carries its status and no counters. Nothing is redrawn; the table
    // and the plot keep what they show until the next redraw.
    WriteLog({at.wall, status, std::nullopt, std::nullopt});
}

void CCounterView::OnPollingStopped(PollingStop reason)
{
    history_.Stop();
    ShowPollingState(QtText(kTextPollingStoppedFormat).arg(StopReasonText(reason)));
    // Draws the plot without the once a second limit, because after a stop no further answer may
    // come to bring the last points in.
    if (isVisible())
        Redraw();
}

void CCounterView::FollowDevice(const LinkDevice& device)
{
    // Has to be worked out before device_ is overwritten. The first device ever followed is not
    // another one, so it leaves the history and the log alone.
    const bool another = device_ && !SameDevice(*device_, device);
    device_ = device;
    if (!another)
        return;
    // Only what was kept of the other device is worth a word.
    if (history_.HasValues() || log_.Active())
        ShowPollingState(QtText(kTextNewDeviceFormat).arg(QtText(device.port)));
    // Comes after the message above, whose condition asks whether the log is active, which this
    // call ends.
    EndLogForOtherDevice();
    history_.StartOver();
    if (isVisible())
        Redraw();
}

void CCounterView::OnCountersCleared(const PollTime& at)
{
    history_.NoteCountersCleared();
    // The event is noted only in a running log; the history is told in either case.
    if (log_.Active() && !log_.Note(at.wall, CounterLogEvent::CanReset))
        TellLogFailed();
}

void CCounterView::OnResetDeltas()
{
    history_.Reset();
    // Shows the new deltas at once instead of with the next answer.
    model_->Refresh();
}

void CCounterView::setVisible(bool visible)
{
    // Only a change from hidden to shown places the window; showing a visible one again must not
    // move it. It happens before the base call so that the window appears in its place rather than
    // jumping there.
    if (visible && !isVisible())
        PlaceOnScreen();
    QWidget::setVisible(visible);
}

void CCounterView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Nothing was drawn while hidden, so the table and the plot take in here what the history
    // gathered meanwhile.
    Redraw();
    emit LogShownChanged();
}

void CCounterView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised; only a
    // hide by the program itself, closing included, saves the place.
    if (!event->spontaneous())
        KeepPlace();
    emit LogShownChanged();
}

bool CCounterView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        if (const std::optional<bool> forward = FocusStepOf(*static_cast<QKeyEvent*>(event))) {
            // The focus moves on from the table, and returning true keeps the key from reaching it
            // as well.
            focusNextPrevChild(*forward);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CCounterView::PlaceOnScreen()
{
    // Within one run the window's own geometry counts; the saved place is read only until the
    // first placing has succeeded.
    std::optional<QRect> wanted = placed_ ? std::optional<QRect>(geometry()) : PlaceFromText(LoadCounterViewPlace());
    // The screen is the one under the centre of the wanted place. If that screen has been
    // unplugged the result is null, and the parent's screen or the primary one is taken.
    QScreen* screen = wanted ? QGuiApplication::screenAt(wanted->center()) : nullptr;
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window manager's frame lies around the place asked for; before the
    // first show it may not be known yet beyond a title bar's height.
    create();
    // The native window made by create has a handle to ask for margins. The top is at least a
    // title bar's height, as the margins may still read zero here.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    frame.setTop(std::max(frame.top(), style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    // setGeometry places the window without its frame, so the frame is taken off the screen first:
    // an area 1040 high with a 30 pixel title bar leaves 1010 for the window, starting 30 down.
    const QRect available = screen->availableGeometry().marginsRemoved(frame);
    // A place that does not fit (kept on a bigger screen) is placed as a first
    // opening is, with room to spare: the desktop's frame may be larger than
    // known before the first show, and must not push the plot's legend off.
    if (!wanted || !available.contains(*wanted))
        wanted = CentredPlace(wanted ? wanted->size() : kFirstSize, available, kFirstScreenShare);
    setGeometry(FitInto(*wanted, available));
    placed_ = true;
}

void CCounterView::KeepPlace()
{
    // A view that was never placed has only a default geometry, which must not overwrite the place
    // saved earlier.
    if (placed_)
        SaveCounterViewPlace(PlaceText(geometry()));
}

void CCounterView::ShowPollingState(const QString& text)
{
    pollingState_->setText(text);
}

void CCounterView::Redraw()
{
    model_->Refresh();
    plot_->Refresh(history_);
    // Restarts the period, so an answer right after a full redraw doesn't draw the plot a second
    // time.
    plottedAt_ = CounterHistory::Clock::now();
}

void CCounterView::RedrawPlotAtMostOnceASecond()
{
    const auto now = CounterHistory::Clock::now();
    // With answers 200 ms apart, those at 200 to 800 ms after a drawing return here and the one at
    // 1000 ms draws.
    if (now - plottedAt_ < kPlotPeriod)
        return;
    plot_->Refresh(history_);
    plottedAt_ = now;
}

void CCounterView::UpdatePlotSelection()
{
    // The signal doesn't say which row changed, so every tick is copied over.
    for (int index = 0; index < kCounterFieldCount; ++index)
        plot_->SetShown(index, model_->Plotted(index));
    // Drawn at once, so that a tick shows its line even when polling has stopped.
    plot_->Refresh(history_);
}

void CCounterView::OnToggleLog()
{
    if (log_.Active())
        StopLog();
    else
        StartLog();
}

void CCounterView::StartLog()
{
    const SaveFileRequest request{QtText(kTextLogDialogTitle), StartFolder(),
                                  QtText(kTextLogFileNameFormat).arg(Stamp()), QtText(kTextLogFilter)};
    const QString path = ChooseSaveFile(this, request);
    // An empty path means the dialog was cancelled; the folder and the log state stay as they
    // were.
    if (path.isEmpty())
        return;
    // Kept before the file is opened, so the next dialog starts there even if opening fails.
    // StartFolder serves the image dialog too.
    SaveCounterLogFolder(QFileInfo(path).absolutePath());
    logPath_ = QDir::toNativeSeparators(path);
    if (!log_.Start(StdText(path))) {
        // The label and button are set before the box, which would otherwise stand over an
        // outdated state.
        ShowLogState();
        ShowMessageBox(this, QtText(kTextLogOpenFailedFormat).arg(logPath_, QtText(log_.LastError())),
                       MessageIcon::Error);
        return;
    }
    ShowLogState();
}

void CCounterView::OnSaveImage()
{
    const SaveFileRequest request{QtText(kTextSaveImageDialogTitle), StartFolder(),
                                  QtText(kTextImageFileNameFormat).arg(Stamp()), QtText(kTextSaveImageFilter)};
    QString path = ChooseSaveFile(this, request);
    if (path.isEmpty())
        return;
    // A name typed as "plot" becomes "plot.png"; a name with a suffix is left as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    // Grabs the plot widget as it is painted, at its present size, legend included. A failed save
    // is reported and nothing else changes.
    if (!plot_->grab().save(path, "PNG"))
        ShowMessageBox(this, QtText(kTextSaveImageFailedFormat).arg(QDir::toNativeSeparators(path)),
                       MessageIcon::Error);
}

void CCounterView::StopLog()
{
    log_.Stop();
    ShowLogState();
}

void CCounterView::EndLogForOtherDevice()
{
    if (!log_.Active())
        return;
    // The closing row must be written while the log is still open. If that fails, the failure's
    // own state and message stand, and the text about the other device is skipped.
    if (!log_.Note(PollTime::Now().wall, CounterLogEvent::OtherDevice)) {
        TellLogFailed();
        return;
    }
    StopLog();
    // Set after StopLog, whose ShowLogState puts the idle text into the same label.
    logState_->setText(QtText(kTextLogEndedOtherDeviceFormat).arg(logPath_));
}

void CCounterView::WriteLog(const CounterRow& row)
{
    if (log_.Active() && !log_.Write(row))
        TellLogFailed();
}

void CCounterView::TellLogFailed()
{
    // The log has closed itself; polling goes on, under the box too. The box
    // comes once the polling step that wrote the row has returned, so that
    // step never waits on a modal loop of its own.
    ShowLogState();
    // The text is made now and copied into the timer's call: a log started before the box appears
    // would change logPath_. With this as the timer's context, the call is dropped if the view is
    // destroyed first.
    const QString text = QtText(kTextLogWriteFailedFormat).arg(logPath_, QtText(log_.LastError()));
    QTimer::singleShot(0, this, [this, text] { ShowMessageBox(this, text, MessageIcon::Error); });
}

void CCounterView::ShowLogState()
{
    const bool active = log_.Active();
    // The button names what a click will do, the opposite of the present state; OnToggleLog
    // decides by the same Active.
    logButton_->setText(QtText(active ? kTextLogStop : kTextLogStart));
    logState_->setText(active ? QtText(kTextLogActiveFormat).arg(logPath_) : QtText(kTextLogIdle));
    emit LogShownChanged();
}
