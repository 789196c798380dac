#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "can_reset.h"
#include "counter_text.h"
#include "dialogs_main.h"
#include "main_dlg.h"
#include "monitor_step.h"
#include "status_commands.h"
#include "texts_app.h"
#include "texts_monitor.h"
#include "version_read.h"

namespace idc = res::idc;

namespace {

// While polling owns the port only Close and the stop button stay usable.
constexpr int kLockedWhilePolling[] = {
    idc::ReadSettings, idc::SetDefaults, idc::WriteSettings, idc::ReadVersion, idc::FirmwareUpdate, idc::ResetCan,
};

// CAN1's fields follow CAN0's, so answer order is field order.
static_assert(idc::Can1CounterFirst == idc::Can0CounterFirst + kCountersPerChannel);

QLineEdit* CounterField(const COrvalenDlg& dlg, int index)
{
    return dlg.Control<QLineEdit>(idc::Can0CounterFirst + index);
}

void ApplyPollingState(const COrvalenDlg& dlg)
{
    dlg.Control(idc::Open)->setEnabled(false);
    dlg.Control(idc::Close)->setEnabled(true);
    dlg.Control(idc::Monitor)->setEnabled(true);
    for (int id : kLockedWhilePolling)
        dlg.Control(id)->setEnabled(false);
    dlg.Control<QAbstractButton>(idc::Monitor)->setText(QString::fromUtf8(kTextMonitorStopCaption));
}

// Most counters stand still between steps; leaving their fields alone spares
// a repaint five times a second.
void ShowCounters(const COrvalenDlg& dlg, const StatusCounters& counters)
{
    for (int index = 0; index < kCounterFieldCount; ++index) {
        const QString text = QString::fromStdString(FormatCounter(CounterAt(counters, index)));
        QLineEdit* field = CounterField(dlg, index);
        if (field->text() != text)
            field->setText(text);
    }
}

} // namespace

void COrvalenDlg::OnToggleMonitoring()
{
    if (!port_.IsOpen() || UpdateBusy())
        return;
    if (monitoring_) {
        StopMonitoring();
        ApplyLinkState(true);
        ShowMessage(QString::fromUtf8(kTextMonitorStopped), false);
        return;
    }
    ClearCounterFields();
    StartTimer(kMonitorTimerId, kMonitorPeriodMs);
    monitoring_ = true;
    monitorErrorCount_ = 0;
    ApplyPollingState(*this);
    ShowMessage(QString::fromUtf8(kTextMonitorStarted), false);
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
    MessageBox(QString::fromUtf8(kTextMonitorFailed), MessageIcon::Error);
    ApplyLinkState(port_.IsOpen());
}

COrvalenDlg::TickResult COrvalenDlg::MonitorTick()
{
    const MonitorStepOutcome outcome = RunMonitorStep(port_, monitorErrorCount_);
    if (outcome.hasCounters)
        ShowCounters(*this, outcome.counters);
    return outcome.verdict == MonitorVerdict::Continue ? TickResult::Continue : TickResult::Stop;
}

void COrvalenDlg::ClearCounterFields()
{
    for (int index = 0; index < kCounterFieldCount; ++index)
        CounterField(*this, index)->clear();
}

void COrvalenDlg::OnReadVersion()
{
    if (!DeviceCommandAllowed())
        return;
    DeviceIdentity identity;
    const CommandResult result = ReadIdentification(port_, identity);
    const VersionReadReport report = JudgeVersionRead(result, identity);
    Control<QLabel>(idc::DeviceStatus)->setText(QString::fromStdString(report.fieldText));
    ShowMessage(QString::fromUtf8(report.line.message), report.line.error);
}

void COrvalenDlg::OnResetCan()
{
    if (!DeviceCommandAllowed())
        return;
    uint8_t status = 0xFF;
    const CommandResult result = ::ResetCan(port_, status);
    const CommandReport report = JudgeCanReset(result, status);
    ShowMessage(QString::fromUtf8(report.message), report.error);
}
