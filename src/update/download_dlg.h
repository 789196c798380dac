#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <thread>

#include "update/update_launch.h"
#include "update/update_progress.h"
#include "update/update_sequence.h"
#include "widgets/modal_dialog.h"

class CColorStatic;
class CSerialPort;
class QProgressBar;

// The progress dialog (dialog 130) shown while a firmware update runs. Its
// start-up launches the update worker, which reports every step into it;
// half a second after the final text it closes itself. The user has no
// control in it: no buttons, no close box, Enter does nothing, and Esc is
// ignored until the final text is shown, so the dialog always outlives the
// worker's reports.
class CDownloadDlg : public CModalDialog, public IUpdateProgress {
    Q_OBJECT
public:
    // Hands the outcome to the main window; called once, from the worker (or
    // from the dialog when no worker could be started), and must not wait.
    using ResultPost = std::function<void(const UpdateOutcome&)>;

    static constexpr int kCloseDelayMs = 500;

    // `image` must stay unchanged until the worker has posted its result.
    CDownloadDlg(QWidget* ownerDlg, CSerialPort& port, std::span<const uint8_t> image, ResultPost postResult,
                 UpdateLaunch launch = {});
    ~CDownloadDlg() override;

    // Called by the worker; each returns once the UI thread has applied it.
    void ResetProgress(uint32_t upper) override;
    void BeginStep(UpdateStep step) override;
    void ReportFlashProgress(uint32_t position) override;
    void FinishProgress(UpdateEnd end, UpdateStep step) override;

protected:
    bool OnInitDialog() override;
    void accept() override; // OnOK
    void reject() override; // OnCancel
    void timerEvent(QTimerEvent* event) override;

private:
    template <typename Fn>
    void OnUiThread(Fn&& fn);
    void ShowFinalText(const QString& text);
    void StartWorker();

    CColorStatic* textLine_ = nullptr;
    QProgressBar* bar_ = nullptr;
    CSerialPort& port_;
    std::span<const uint8_t> image_;
    ResultPost postResult_;
    UpdateLaunch launch_;
    uint32_t progressRange_ = 0;
    std::thread worker_;
    int closeTimer_ = 0; // Qt's id of the close timer; 0 when not armed
    bool finalTextShown_ = false;
};
