#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "counter_text.h"
#include "dialogs_main.h"
#include "main_dlg.h"
#include "monitor_step.h"
#include "outcome_texts.h"
#include "status_commands.h"
#include "status_reply.h"
#include "texts_monitor.h"
#include "ui_text.h"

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
        StopMonitoring();
        ApplyLinkState(true);
        ShowMessage(QtText(kTextMonitorStopped), false);
        return;
    }
    ClearCounterFields();
    monitorTimer_.start();
    monitoring_ = true;
    monitorErrorCount_ = 0;
    ApplyPollingState();
    ShowMessage(QtText(kTextMonitorStarted), false);
}

void COrvalenDlg::OnMonitorTimer()
{
    if (!monitoring_ || destroyed_) {
        StopMonitoring();
        ApplyLinkState(port_.IsOpen());
        return;
    }
    if (MonitorTick() == TickResult::Continue)
        return;
    // The timer goes first, so no step can run under the modal box.
    StopMonitoring();
    MessageBox(QtText(kTextMonitorFailed), MessageIcon::Error);
    ApplyLinkState(port_.IsOpen());
}

COrvalenDlg::TickResult COrvalenDlg::MonitorTick()
{
    const MonitorStepOutcome outcome = RunMonitorStep(port_, monitorErrorCount_);
    if (outcome.verdict == MonitorVerdict::Counters)
        ShowCounters(outcome.counters);
    return outcome.verdict == MonitorVerdict::Stop ? TickResult::Stop : TickResult::Continue;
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
}

void COrvalenDlg::OnResetCan()
{
    if (!DeviceCommandAllowed())
        return;
    uint8_t status = 0xFF;
    const CommandResult result = ::ResetCan(port_, status);
    ShowLine(RowOf(kCanResetLines, JudgeStatusReply(result, status)).line);
}
