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

} // namespace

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
    // The view shows what the recorder keeps and never more.
    lines_->setMaximumBlockCount(static_cast<int>(recorder_.Capacity()));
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

bool CTrafficView::Recording() const
{
    return port_.Observer() == &recorder_;
}

void CTrafficView::OnLinkOpened(const std::string& port, std::chrono::steady_clock::time_point at)
{
    recorder_.LinkOpened(port, at);
}

void CTrafficView::showEvent(QShowEvent* event)
{
    if (!placed_)
        PlaceOnScreen();
    QWidget::showEvent(event);
    port_.SetObserver(&recorder_);
    Refresh();
    refresh_.start();
}

void CTrafficView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    refresh_.stop();
    // Minimised, it still records; closed, the link runs without it.
    if (!event->spontaneous() && Recording())
        port_.SetObserver(nullptr);
}

void CTrafficView::PlaceOnScreen()
{
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setGeometry(CentredPlace(kFirstSize, screen->availableGeometry(), kFirstScreenShare));
    placed_ = true;
}

void CTrafficView::Refresh()
{
    if (!paused_) {
        taken_.clear();
        shownUpTo_ = recorder_.TakeFrom(shownUpTo_, taken_);
        if (!taken_.empty()) {
            QString text;
            text.reserve(static_cast<qsizetype>(taken_.size()) * 120);
            for (const RecordedFrame& frame : taken_) {
                if (!text.isEmpty())
                    text += u'\n';
                text += QString::fromStdString(TrafficLineOf(frame));
            }
            lines_->appendPlainText(text);
        }
    }
    ShowState();
}

void CTrafficView::ShowState()
{
    const QString kept = QString::number(recorder_.Size());
    const QString most = QString::number(recorder_.Capacity());
    const QString text = QtText(paused_ ? kTextTrafficPausedFormat : kTextTrafficKeptFormat).arg(kept, most);
    if (state_->text() != text)
        state_->setText(text);
}

void CTrafficView::OnPause()
{
    paused_ = !paused_;
    pause_->setText(QtText(paused_ ? kTextTrafficResume : kTextTrafficPause));
    Refresh();
}

void CTrafficView::OnClear()
{
    recorder_.Clear();
    lines_->clear();
    ShowState();
}

void CTrafficView::OnSaveTrace()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const SaveFileRequest request{QtText(kTextSaveTraceDialogTitle), QDir::homePath(),
                                  QString::fromUtf8(kTextTraceFileNameFormat).arg(stamp), QtText(kTextTraceFilter)};
    const QString path = ChooseSaveFile(this, request);
    if (path.isEmpty())
        return;
    std::vector<RecordedFrame> frames;
    recorder_.TakeFrom(0, frames);
    std::vector<std::string> lines;
    lines.reserve(frames.size());
    for (const RecordedFrame& frame : frames)
        lines.push_back(TraceLineOf(frame));
    std::string why;
    if (!frametrace::WriteTrace(StdText(path), lines, why))
        ShowMessageBox(this, QtText(kTextSaveTraceFailedFormat).arg(QDir::toNativeSeparators(path), QtText(why)),
                       MessageIcon::Error);
}
