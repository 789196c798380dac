#include <QAbstractButton>
#include <QLabel>

#include "app/busy_exchange.h"
#include "app/main_dlg.h"
#include "app/outcome_texts.h"
#include "app/port_texts.h"
#include "link/frame.h"
#include "res/dialogs_main.h"
#include "res/texts_app.h"
#include "widgets/ui_text.h"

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
    // Whatever the fields still hold belongs to an earlier link, and a
    // failed Open must not leave it looking live.
    ClearCounterFields();
    // Another device may answer on this link.
    deviceBlock_.reset();
    if (port_.IsOpen())
        port_.ClosePort();
    NoteLinkOpening();
    if (!port_.OpenPort(config_.portName, kLinkBitRate)) {
        MessageBox(QtText(kTextOpenPortFailed), MessageIcon::Error,
                   PortOpenCause(config_.portName, port_.LastOpenInfo()));
        ApplyLinkState(false);
        return;
    }
    ApplyLinkState(true);
    NoteLinkOpened();

    switch (IdentifyDevice()) {
    case IdentityOutcome::Application:
    case IdentityOutcome::Boot:
        ShowMessage(QtText(kTextLinkEstablished), false);
        NoteSlowAdapter(port_.LastOpenInfo());
        return;
    case IdentityOutcome::OtherProduct:
        MessageBox(QtText(kTextNotOurProductBox), MessageIcon::Error);
        break;
    case IdentityOutcome::NoAnswer:
        if (EndLinkIfPortLost())
            return;
        MessageBox(QtText(kTextNoAnswerBox), MessageIcon::Error);
        break;
    }
    port_.ClosePort();
    ApplyLinkState(false);
}

void COrvalenDlg::NoteSlowAdapter(const PortOpenInfo& info)
{
    const QString note = SlowAdapterText(info);
    if (note.isEmpty() || !slowAdaptersNoted_.insert(config_.portName).second)
        return;
    MessageBox(note, MessageIcon::Information, SlowAdapterHowTo(info));
}

void COrvalenDlg::OnCloseLink()
{
    if (UpdateBusy())
        return;
    if (port_.IsOpen())
        port_.ClosePort();
    if (monitoring_)
        StopMonitoring(PollingStop::LinkClosed);
    // Values of a closed link would read as live ones.
    ClearCounterFields();
    ApplyLinkState(false);
    ShowMessage(QtText(kTextLinkReleased), false);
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
    Control<QAbstractButton>(idc::Monitor)->setText(QtText(kTextMonitorStart));
}

IdentityOutcome COrvalenDlg::IdentifyDevice()
{
    DeviceIdentity identity;
    const CommandResult result = RunBusy([&] { return ReadIdentification(port_, identity); });
    const IdentityOutcome outcome = ClassifyIdentity(result, identity);
    ShowDeviceStatus(outcome, identity);
    return outcome;
}

void COrvalenDlg::ShowDeviceStatus(IdentityOutcome outcome, const DeviceIdentity& identity)
{
    Control<QLabel>(idc::DeviceStatus)->setText(DeviceStatusText(outcome, identity));
}
