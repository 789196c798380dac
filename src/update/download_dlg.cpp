/*
 * Shows a running firmware update and owns the thread that performs it. Initialising the dialog
 * prepares the controls, raises updateRunning and starts the worker, which reports back through
 * the progress methods; these pass their control changes to the UI thread and wait for them. The
 * final text unlocks reject and arms a timer whose tick closes the dialog, and the destructor
 * joins the worker.
 */
#include "update/download_dlg.h"

#include <QMetaObject>
#include <QProgressBar>
#include <QThread>
#include <QTimerEvent>
#include <algorithm>
#include <system_error>

#include "res/dialogs_progress.h"
#include "res/texts_update.h"
#include "update/update_step_words.h"
#include "widgets/color_static.h"
#include "widgets/dialog_builder.h"
#include "widgets/ui_text.h"

namespace {

const QColor kTextLineBackground(255, 216, 4);
const QColor kTextLineColour(0, 0, 0);

} // namespace

CDownloadDlg::CDownloadDlg(QWidget* ownerDlg, CSerialPort& port, std::span<const uint8_t> image,
                           ResultPost postResult, UpdateLaunch launch)
    : CModalDialog(ownerDlg), port_(port), image_(image), postResult_(std::move(postResult)), launch_(std::move(launch))
{
    const auto controls = widgets::BuildDialog(*this, res::ProgressDialogTemplate());
    textLine_ = qobject_cast<CColorStatic*>(controls.value(res::idc::ProgressText));
    bar_ = qobject_cast<QProgressBar*>(controls.value(res::idc::ProgressBar));
}

// The dialog closes only after the worker's final report, and the worker's
// last steps after it (flag, result post) never wait for the UI thread, so
// this join cannot hang.
CDownloadDlg::~CDownloadDlg()
{
    if (worker_.joinable())
        worker_.join();
}

bool CDownloadDlg::OnInitDialog()
{
    setWindowTitle(QtText(kTextDownloadTitle));
    textLine_->SetBackgroundColor(kTextLineBackground);
    textLine_->SetTextFont(StatusLineFont());
    textLine_->SetText(QString());
    textLine_->SetTextColor(kTextLineColour);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    repaint();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    // Raised before the start because StartWorker lowers it again when no thread can be created;
    // set afterwards, it would stay true with nothing running.
    updateRunning = true;
    StartWorker();
    return true;
}

void CDownloadDlg::StartWorker()
{
    UpdateOptions options;
    options.restartPause = launch_.restartPause;
    try {
        // The worker uses the dialog's own members through `this`, which the join in the
        // destructor keeps valid; `options` is copied because it is gone once this method returns.
        worker_ =
            launch_.startWorker([this, options] { UpdateThreadProc(port_, image_, *this, options, postResult_); });
    } catch (const std::system_error&) {
        // Ends as a failed update would, so the user sees why nothing happened
        // and the main window is free again.
        const UpdateOutcome outcome; // not started
        FinishProgress(outcome.end, UpdateStep::CheckRunning);
        updateRunning = false;
        postResult_(outcome);
    }
}

template <typename Fn>
void CDownloadDlg::OnUiThread(Fn&& fn)
{
    // A blocking queued call to the thread it is made from would deadlock, so the UI thread runs
    // the function directly, as when a failed start reports its end.
    if (QThread::currentThread() == thread())
        fn();
    else
        QMetaObject::invokeMethod(this, std::forward<Fn>(fn), Qt::BlockingQueuedConnection);
}

void CDownloadDlg::ResetProgress(uint32_t upper)
{
    OnUiThread([this, upper] {
        bar_->setRange(0, static_cast<int>(upper));
        bar_->setValue(0);
        // Written and read only inside functions run on the UI thread, so it needs no lock.
        progressRange_ = upper;
        textLine_->SetText(QString());
    });
}

void CDownloadDlg::BeginStep(UpdateStep step)
{
    OnUiThread([this, step] { textLine_->SetText(QtText(StepText(kUpdateTextsKorean, step))); });
}

void CDownloadDlg::ReportFlashProgress(uint32_t position)
{
    OnUiThread([this, position] {
        // The bar keeps inside its range, as a position past the end stands
        // at the end.
        bar_->setValue(static_cast<int>(std::min(position, progressRange_)));
        textLine_->SetText(QtFormat(kTextFlashPercentFormat, FlashPercent(position, progressRange_)));
    });
}

void CDownloadDlg::FinishProgress(UpdateEnd end, UpdateStep step)
{
    const char* text = FinalText(kUpdateTextsKorean, end, step);
    OnUiThread([this, text] { ShowFinalText(QtText(text != nullptr ? text : "")); });
}

void CDownloadDlg::ShowFinalText(const QString& text)
{
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    textLine_->SetText(text);
    finalTextShown_ = true;
    // A repeated final text keeps the timer already running; arming another would lose the first
    // one's id.
    if (closeTimer_ == 0)
        closeTimer_ = startTimer(kCloseDelayMs, Qt::PreciseTimer);
}

// Takes each timer event for the close timer without looking at its id, so another timer on this
// dialog would also close it once the final text is shown.
void CDownloadDlg::timerEvent(QTimerEvent* event)
{
    reject();
    QDialog::timerEvent(event);
}

// Does not call QDialog::accept, which would close the dialog while the worker may still report
// into it.
void CDownloadDlg::accept()
{
}

// Esc and the close timer both end here. Whichever comes first after the final text kills the
// timer, so the dialog is not rejected a second time by a late tick.
void CDownloadDlg::reject()
{
    if (!finalTextShown_)
        return;
    if (closeTimer_ != 0) {
        killTimer(closeTimer_);
        closeTimer_ = 0;
    }
    QDialog::reject();
}
