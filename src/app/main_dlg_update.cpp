#include "app/main_dlg.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>

#include "app/outcome_texts.h"
#include "res/dialogs_main.h"
#include "res/texts_update.h"
#include "update/download_dlg.h"
#include "update/image_file.h"
#include "update/update_sequence.h"
#include "update/update_step_words.h"
#include "widgets/file_dialog.h"
#include "widgets/ui_text.h"

namespace idc = res::idc;

namespace {

// The failure the message line names after a failed update: the failed step,
// or that the update never started. A failed packet is named by no step, as
// the device tool never named it.
const char* NamedFailure(const UpdateOutcome& outcome)
{
    if (outcome.end == UpdateEnd::PacketFailed)
        return nullptr;
    return FinalText(kUpdateTextsKorean, outcome.end, outcome.step.value_or(UpdateStep::CheckRunning));
}

// The refusals a first-time user meets with an image of the wrong kind; the
// others (unreadable file, short read) are not about what an image is.
bool RefusedForWhatItIs(ImageLoadCode code)
{
    return code == ImageEmpty || code == ImageTooSmall || code == ImageTooLarge || code == ImageBadFormat;
}

QString UpdateSummary(uint32_t imageLength, uint16_t crc, std::chrono::steady_clock::duration took)
{
    const double seconds = std::chrono::duration<double>(took).count();
    const QLocale locale;
    return QtText(kTextUpdateSummaryFormat)
        .arg(locale.toString(imageLength))
        .arg(crc, 4, 16, QLatin1Char('0'))
        .arg(locale.toString(seconds, 'f', 1))
        .arg(locale.toString(seconds > 0 ? qRound64(imageLength / seconds) : 0));
}

} // namespace

void COrvalenDlg::OnBrowseImage()
{
    if (UpdateBusy())
        return;
    QFileDialog dialog(this);
    dialog.setNameFilter(QtText(kTextBrowseFilter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    ShowInChosenLanguage(dialog);
    if (!config_.imagePath.empty()) {
        const std::string folder = FolderOfPath(config_.imagePath);
        if (!folder.empty())
            dialog.setDirectory(QtText(folder));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    config_.imagePath = StdText(chosen);
    Control<QLineEdit>(idc::ImagePath)->setText(chosen);
}

void COrvalenDlg::OnFirmwareUpdate()
{
    if (!DeviceCommandAllowed())
        return;
    ShowMessage(QString(), false);
    CollectSettings(true);
    if (config_.imagePath.empty()) {
        ShowMessage(QtText(kTextChooseImage), true);
        return;
    }
    ClearImageBuffer();
    const ImageLoadResult loaded = LoadFirmwareImage(config_.imagePath);
    if (loaded.code != ImageOk) {
        ShowLine(RowOf(kImageLoadLines, loaded.code).line);
        if (RefusedForWhatItIs(loaded.code))
            ShowMessageDetail(QtText(kTextImageRequirement));
        return;
    }
    g_imageLength = loaded.paddedLength;
    ShowMessage(QtText(kTextUpdateInProgress), false);
    updateOutcome_ = UpdateOutcome{};

    // The worker's outcome crosses to this thread as one queued call; a window
    // already gone simply never receives it.
    const auto postResult = [this](const UpdateOutcome& outcome) {
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                updateOutcome_ = outcome;
                if (outcome.result == kUpdateSucceeded) {
                    const DeviceIdentity running{outcome.versionMajor, outcome.versionMinor, kProductCodeRepeater,
                                                 kFirmwareApplication};
                    ShowDeviceStatus(IdentityOutcome::Application, running);
                }
                OnUpdateResult(outcome.result);
                if (outcome.result == kUpdateSucceeded)
                    ShowMessageDetail(UpdateSummary(g_imageLength, outcome.imageCrc,
                                                    std::chrono::steady_clock::now() - updateStarted_));
            },
            Qt::QueuedConnection);
    };
    updateStarted_ = std::chrono::steady_clock::now();
    CDownloadDlg dialog(this, port_, std::span<const uint8_t>(g_imageBuffer.data(), g_imageLength), postResult,
                        updateLaunch_);
    downloadDlg_ = &dialog;
    dialog.exec();
    downloadDlg_ = nullptr;
}

void COrvalenDlg::OnUpdateResult(int result)
{
    updateRunning = false;
    downloadDlg_ = nullptr;
    if ((result & 0xFFFF) == kUpdateSucceeded)
        ShowMessage(QtText(kUpdateTextsKorean.succeeded), false);
    else if (const char* named = NamedFailure(updateOutcome_); named != nullptr)
        ShowMessage(QtFormat(kTextUpdateFailedFormat, StdText(QtText(named)).c_str()), true);
    else
        ShowMessage(QtText(kTextUpdateFailedUnknown), true);
    if (updateOutcome_.failedExchange == CommandResult::PortLost)
        EndLinkAfterLostUpdate(updateOutcome_.step.value_or(UpdateStep::CheckRunning));
}
