#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "app/busy_exchange.h"
#include "app/counter_view.h"
#include "app/main_dlg.h"
#include "app/outcome_texts.h"
#include "link/status_commands.h"
#include "monitor/counter_text.h"
#include "monitor/monitor_step.h"
#include "link/status_reply.h"
#include "res/dialogs_main.h"
#include "res/texts_monitor.h"
#include "widgets/ui_text.h"

namespace idc = res::idc;

namespace {

// While polling owns the port only Close and the stop button stay usable.
constexpr int kLockedWhilePolling[] = {
    idc::ReadSettings, idc::SetDefaults, idc::WriteSettings, idc::ReadVersion, idc::FirmwareUpdate, idc::ResetCan,
};

// CAN1's fields follow CAN0's, so answer order is field order.
static_assert(idc::Can1CounterFirst == idc::Can0CounterFirst + kCountersPerChannel);

} // namespace

QLineEdit* COrvalenDlg::CounterField(int index)
{
    return Control<QLineEdit>(idc::Can0CounterFirst + index);
}

void COrvalenDlg::ApplyPollingState()
{
    Control(idc::Open)->setEnabled(false);
    Control(idc::Close)->setEnabled(true);
    Control(idc::Monitor)->setEnabled(true);
    for (int id : kLockedWhilePolling)
        Control(id)->setEnabled(false);
    Control<QAbstractButton>(idc::Monitor)->setText(QtText(kTextMonitorStopCaption));
}

// Most counters stand still between steps; leaving their fields alone spares
// a repaint five times a second.
void COrvalenDlg::ShowCounters(const StatusCounters& counters)
{
    for (int index = 0; index < kCounterFieldCount; ++index) {
        const QString text = QtText(FormatCounter(CounterAt(counters, index)));
        QLineEdit* field = CounterField(index);
        if (field->text() != text)
            field->setText(text);
    }
}

void COrvalenDlg::OnToggleMonitoring()
{
    if (!port_.IsOpen() || UpdateBusy())
        return;
    if (monitoring_) {
        StopMonitoring(PollingStop::User);
        ApplyLinkState(true);
        ShowMessage(QtText(kTextMonitorStopped), false);
        return;
    }
    ClearCounterFields();
    // Deltas count from the first poll, whether the view is open or not.
    EnsureCounterView();
    monitorTimer_.start();
    monitoring_ = true;
    monitorErrorCount_ = 0;
    ApplyPollingState();
    ShowMessage(QtText(kTextMonitorStarted), false);
    if (pollingObserver_)
        pollingObserver_->OnPollingStarted();
}

void COrvalenDlg::OnMonitorTimer()
{
    if (!monitoring_ || destroyed_) {
        StopMonitoring(PollingStop::WindowClosed);
        ApplyLinkState(port_.IsOpen());
        return;
    }
    if (MonitorTick() == TickResult::Continue)
        return;
    // A pulled adapter is no monitoring failure: the link ends as Close ends it.
    if (EndLinkIfPortLost())
        return;
    // The timer goes first, so no step can run under the modal box.
    StopMonitoring(stopReason_);
    MessageBox(QtText(kTextMonitorFailed), MessageIcon::Error);
    ApplyLinkState(port_.IsOpen());
    // "Monitoring started" would stand on the line after the stop.
    ShowMessage(QtText(kTextMonitorFailed), true);
}

COrvalenDlg::TickResult COrvalenDlg::MonitorTick()
{
    const MonitorStepOutcome outcome = RunMonitorStep(port_, monitorErrorCount_);
    if (outcome.verdict == MonitorVerdict::Counters)
        ShowCounters(outcome.counters);
    if (pollingObserver_)
        TellObserver(outcome);
    if (outcome.verdict != MonitorVerdict::Stop)
        return TickResult::Continue;
    stopReason_ = outcome.polled && outcome.status != PollStatus::NoAnswer ? PollingStop::BadAnswers
                                                                          : PollingStop::DeviceLost;
    return TickResult::Stop;
}

void COrvalenDlg::TellObserver(const MonitorStepOutcome& outcome)
{
    if (!outcome.polled)
        return;
    const PollTime at = PollTime::Now();
    if (outcome.verdict == MonitorVerdict::Counters)
        pollingObserver_->OnPollAnswered(at, outcome.counters);
    else
        pollingObserver_->OnPollFailed(at, outcome.status);
}

void COrvalenDlg::ClearCounterFields()
{
    for (int index = 0; index < kCounterFieldCount; ++index)
        CounterField(index)->clear();
}

void COrvalenDlg::OnReadVersion()
{
    if (!DeviceCommandAllowed())
        return;
    ShowLine(RowOf(kVersionReadLines, IdentifyDevice()).line);
    EndLinkIfPortLost();
}

void COrvalenDlg::OnResetCan()
{
    if (!DeviceCommandAllowed())
        return;
    uint8_t status = 0xFF;
    const CommandResult result = RunBusy([&] { return ::ResetCan(port_, status); });
    const StatusReply reply = JudgeStatusReply(result, status);
    // The repeater starts its counters afresh.
    if (reply == StatusReply::Done && counterView_)
        counterView_->OnCountersCleared(PollTime::Now());
    ShowLine(RowOf(kCanResetLines, reply).line);
    EndLinkIfPortLost();
}
