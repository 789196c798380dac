#include "app/main_dlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>

#include "app/image_texts.h"
#include "app/outcome_texts.h"
#include "res/dialogs_main.h"
#include "res/texts_update.h"
#include "update/download_dlg.h"
#include "update/image_file.h"
#include "update/image_summary.h"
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

QString UpdateSummary(uint32_t imageLength, uint16_t crc, std::chrono::steady_clock::duration took)
{
    const double seconds = std::chrono::duration<double>(took).count();
    const QLocale locale;
    return QtText(kTextUpdateSummaryFormat)
        .arg(locale.toString(imageLength))
        .arg(QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper())
        .arg(locale.toString(seconds, 'f', 1))
        .arg(locale.toString(seconds > 0 ? qRound64(imageLength / seconds) : 0));
}

} // namespace

void COrvalenDlg::OnBrowseImage()
{
    if (UpdateBusy())
        return;
    QFileDialog dialog(this);
    // The binary filter stays first and chosen; toolchains name their
    // images otherwise, and the loader goes by content, not by name.
    dialog.setNameFilters({QtText(kTextBrowseFilter), QtText(kTextBrowseFirmwareFilter), QtText(kTextBrowseAllFilter)});
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    PrepareFileDialog(dialog);
    // Started from a desktop menu the working folder is "/", no place to
    // look for an image.
    QString start = QDir::homePath();
    if (!config_.imagePath.empty()) {
        const QString folder = QtText(FolderOfPath(config_.imagePath));
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            start = folder;
    }
    dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Qt's dialogs answer with "/" everywhere; on Windows the field shows "\".
    const QString chosen = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    // Checked as the update would check it, so a wrong file is refused here,
    // before the device is touched, and a good one shows what will be written.
    ClearImageBuffer();
    const ImageLoadResult loaded = LoadFirmwareImage(StdText(chosen));
    if (loaded.code != ImageOk) {
        ShowImageRefusal(loaded);
        return;
    }
    const QString summary =
        ImageSummaryText(SummarizeImage(loaded.format, {g_imageBuffer.data(), loaded.paddedLength}));
    config_.imagePath = StdText(chosen);
    auto* path = Control<QLineEdit>(idc::ImagePath);
    path->setText(chosen);
    path->setToolTip(summary);
    path->setAccessibleDescription(summary);
    ShowMessage(summary, false);
}

void COrvalenDlg::ShowImageRefusal(const ImageLoadResult& loaded)
{
    ShowLine(RowOf(kImageLoadLines, loaded.code).line);
    if (const QString detail = ImageRefusalDetail(loaded); !detail.isEmpty())
        ShowMessageDetail(detail);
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
        ShowImageRefusal(loaded);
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
