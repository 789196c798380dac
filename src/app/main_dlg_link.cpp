#include <QAbstractButton>
#include <QLabel>

#include "dialogs_main.h"
#include "frame.h"
#include "main_dlg.h"
#include "texts_app.h"
#include "version_read.h"

namespace idc = res::idc;

namespace {

// The buttons that follow the link; Open is enabled exactly when the others are not.
constexpr int kOpenLinkButtons[] = {
    idc::Close,   idc::ReadSettings,   idc::SetDefaults, idc::WriteSettings,
    idc::ReadVersion, idc::FirmwareUpdate, idc::Monitor,     idc::ResetCan,
};

} // namespace

void COrvalenDlg::OnOpenLink()
{
    if (UpdateBusy())
        return;
    CollectSettings(true);
    if (port_.IsOpen())
        port_.ClosePort();
    if (!port_.OpenPort(config_.portName, kLinkBitRate)) {
        MessageBox(QString::fromUtf8(kTextOpenPortFailed), MessageIcon::Error);
        ApplyLinkState(false);
        return;
    }
    ApplyLinkState(true);

    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(port_, identity);
    const IdentityOutcome outcome = ClassifyIdentity(result, identity);
    ShowDeviceStatus(outcome, identity);
    switch (outcome) {
    case IdentityOutcome::Application:
    case IdentityOutcome::Boot:
        ShowMessage(QString::fromUtf8(kTextLinkEstablished), false);
        return;
    case IdentityOutcome::OtherProduct:
        MessageBox(QString::fromUtf8(kTextNotOurProductBox), MessageIcon::Error);
        break;
    case IdentityOutcome::NoAnswer:
        MessageBox(QString::fromUtf8(kTextNoAnswerBox), MessageIcon::Error);
        break;
    }
    port_.ClosePort();
    ApplyLinkState(false);
}

void COrvalenDlg::OnCloseLink()
{
    if (UpdateBusy())
        return;
    if (port_.IsOpen())
        port_.ClosePort();
    if (monitoring_)
        StopMonitoring();
    ApplyLinkState(false);
    ShowMessage(QString::fromUtf8(kTextLinkReleased), false);
}

void COrvalenDlg::EnableLinkControls(bool openLink)
{
    Control(idc::Open)->setEnabled(!openLink);
    for (int id : kOpenLinkButtons)
        Control(id)->setEnabled(openLink);
}

void COrvalenDlg::ApplyLinkState(bool openLink)
{
    EnableLinkControls(openLink);
    Control<QAbstractButton>(idc::Monitor)->setText(QString::fromUtf8(kTextMonitorStart));
}

void COrvalenDlg::ShowDeviceStatus(IdentityOutcome outcome, const DeviceIdentity& identity)
{
    Control<QLabel>(idc::DeviceStatus)->setText(QString::fromStdString(IdentityFieldText(outcome, identity)));
}
