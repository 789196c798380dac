#include <QAbstractButton>
#include <QLabel>

#include "app/busy_exchange.h"
#include "app/counter_view.h"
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
        ReportOpenFailure(kTextOpenPortFailed, PortOpenCause(config_.portName, port_.LastOpenInfo()));
        ApplyLinkState(false);
        return;
    }
    ApplyLinkState(true);
    NoteLinkOpened();

    DeviceIdentity identity;
    switch (IdentifyDevice(&identity)) {
    case IdentityOutcome::Application:
    case IdentityOutcome::Boot:
        FollowLinkDevice(identity);
        ShowMessage(QtText(kTextLinkEstablished), false);
        NoteSlowAdapter(port_.LastOpenInfo());
        return;
    case IdentityOutcome::OtherProduct:
        ReportOpenFailure(kTextNotOurProductBox);
        break;
    case IdentityOutcome::NoAnswer:
        if (EndLinkIfPortLost())
            return;
        ReportOpenFailure(kTextNoAnswerBox);
        break;
    }
    port_.ClosePort();
    ApplyLinkState(false);
}

// The box first, then the same words on the line, so an earlier
// "link established" or "link released" never stands beside a failed Open.
void COrvalenDlg::ReportOpenFailure(const char* text, const QString& cause)
{
    MessageBox(QtText(text), MessageIcon::Error, cause);
    ShowMessage(QtText(text), true);
    if (!cause.isEmpty())
        ShowMessageDetail(cause);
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

IdentityOutcome COrvalenDlg::IdentifyDevice(DeviceIdentity* answered)
{
    DeviceIdentity identity;
    const CommandResult result = RunBusy([&] { return ReadIdentification(port_, identity); });
    const IdentityOutcome outcome = ClassifyIdentity(result, identity);
    ShowDeviceStatus(outcome, identity);
    if (answered)
        *answered = identity;
    return outcome;
}

void COrvalenDlg::FollowLinkDevice(const DeviceIdentity& identity)
{
    linkDevice_ = LinkDevice{config_.portName, identity};
    if (counterView_)
        counterView_->FollowDevice(*linkDevice_);
}

void COrvalenDlg::ShowDeviceStatus(IdentityOutcome outcome, const DeviceIdentity& identity)
{
    Control<QLabel>(idc::DeviceStatus)->setText(DeviceStatusText(outcome, identity));
}
