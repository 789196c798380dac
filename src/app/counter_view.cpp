#include "app/counter_view.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/counter_plot.h"
#include "app/counter_table_model.h"
#include "app/profile.h"
#include "res/texts_counter_view.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/ui_text.h"

namespace {

// The plot's points are a second apart; drawing it more often shows nothing new.
constexpr auto kPlotPeriod = std::chrono::seconds(1);

QString StopReasonText(PollingStop reason)
{
    static_assert(std::size(kTextPollingStopReasons) == static_cast<size_t>(PollingStop::BadAnswers) + 1);
    return QtText(kTextPollingStopReasons[static_cast<int>(reason)]);
}

} // namespace

CCounterView::CCounterView(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("counterView"));
    setWindowTitle(QtText(kTextCounterViewTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeControls());

    model_ = new CounterTableModel(history_, this);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("counterTable"));
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->resizeColumnToContents(CounterTableModel::Label);
    for (int column = CounterTableModel::Value; column < CounterTableModel::State; ++column)
        table_->setColumnWidth(column, table_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000")));

    plot_ = new CounterPlot;
    plot_->setObjectName(QStringLiteral("counterPlot"));
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(table_);
    split->addWidget(plot_);
    layout->addWidget(split, 1);
    // All 24 rows in sight; the plot takes the rest.
    split->setSizes({table_->verticalHeader()->defaultSectionSize() * (kCounterFieldCount + 2), 420});

    connect(model_, &CounterTableModel::PlotSelectionChanged, this, &CCounterView::UpdatePlotSelection);
    ShowPollingState(QtText(kTextPollingWaiting));
    ShowLogState();
    resize(1000, 1000);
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
    logState_ = new QLabel;
    logState_->setObjectName(QStringLiteral("logState"));
    logState_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resetDeltas_ = new QPushButton(QtText(kTextResetDeltas));
    resetDeltas_->setObjectName(QStringLiteral("resetDeltas"));
    logButton_ = new QPushButton;
    logButton_->setObjectName(QStringLiteral("logButton"));
    row->addWidget(pollingState_);
    row->addStretch(1);
    row->addWidget(logState_);
    row->addWidget(logButton_);
    row->addWidget(resetDeltas_);
    connect(resetDeltas_, &QPushButton::clicked, this, &CCounterView::OnResetDeltas);
    connect(logButton_, &QPushButton::clicked, this, &CCounterView::OnToggleLog);
    return bar;
}

void CCounterView::OnPollingStarted()
{
    ShowPollingState(QtText(kTextPollingRunning));
}

void CCounterView::OnPollAnswered(const PollTime& at, const StatusCounters& counters)
{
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
    WriteLog({at.wall, status, std::nullopt, std::nullopt});
}

void CCounterView::OnPollingStopped(PollingStop reason)
{
    history_.Stop();
    ShowPollingState(QtText(kTextPollingStoppedFormat).arg(StopReasonText(reason)));
    if (isVisible())
        Redraw();
}

void CCounterView::OnResetDeltas()
{
    history_.Reset();
    model_->Refresh();
}

void CCounterView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Redraw();
}

void CCounterView::ShowPollingState(const QString& text)
{
    pollingState_->setText(text);
}

void CCounterView::Redraw()
{
    model_->Refresh();
    plot_->Refresh(history_);
    plottedAt_ = CounterHistory::Clock::now();
}

void CCounterView::RedrawPlotAtMostOnceASecond()
{
    const auto now = CounterHistory::Clock::now();
    if (now - plottedAt_ < kPlotPeriod)
        return;
    plot_->Refresh(history_);
    plottedAt_ = now;
}

void CCounterView::UpdatePlotSelection()
{
    for (int index = 0; index < kCounterFieldCount; ++index)
        plot_->SetShown(index, model_->Plotted(index));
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
    QString folder = LoadCounterLogFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const SaveFileRequest request{QtText(kTextLogDialogTitle), folder, QtText(kTextLogFileNameFormat).arg(stamp),
                                  QtText(kTextLogFilter)};
    const QString path = ChooseSaveFile(this, request);
    if (path.isEmpty())
        return;
    SaveCounterLogFolder(QFileInfo(path).absolutePath());
    logPath_ = QDir::toNativeSeparators(path);
    if (!log_.Start(StdText(path))) {
        ShowLogState();
        ShowMessageBox(this, QtText(kTextLogOpenFailedFormat).arg(logPath_, QtText(log_.LastError())),
                       MessageIcon::Error);
        return;
    }
    ShowLogState();
}

void CCounterView::StopLog()
{
    log_.Stop();
    ShowLogState();
}

void CCounterView::WriteLog(const CounterRow& row)
{
    if (!log_.Active() || log_.Write(row))
        return;
    // The log has closed itself; polling goes on, under the box too. The box
    // comes once the polling step that wrote the row has returned, so that
    // step never waits on a modal loop of its own.
    ShowLogState();
    const QString text = QtText(kTextLogWriteFailedFormat).arg(logPath_, QtText(log_.LastError()));
    QTimer::singleShot(0, this, [this, text] { ShowMessageBox(this, text, MessageIcon::Error); });
}

void CCounterView::ShowLogState()
{
    const bool active = log_.Active();
    logButton_->setText(QtText(active ? kTextLogStop : kTextLogStart));
    logState_->setText(active ? QtText(kTextLogActiveFormat).arg(logPath_) : QtText(kTextLogIdle));
}
