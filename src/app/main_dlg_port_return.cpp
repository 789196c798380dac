// The adapter that goes away and comes back: a lost port ends the link as
// Close does and is marked in the port list; when the same adapter returns,
// the window offers to reopen it, or reopens it by itself if the user asked.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileSystemWatcher>
#include <QMenu>

#include "app/main_dlg.h"
#include "app/port_texts.h"
#include "app/profile.h"
#include "link/port_return.h"
#include "res/dialogs_main.h"
#include "res/texts_port.h"
#include "update/update_step_words.h"
#include "widgets/ui_text.h"

namespace idc = res::idc;

namespace {

// udev names a plugged adapter (its /dev/serial/by-id link, its group) a
// little after its device node appears; looking once things have settled
// spares a reopen refused for want of permission.
constexpr int kSettleMs = 250;
// Where no folder tells of new ports (Windows), the port list is read this
// often, and only while a lost port is awaited.
constexpr int kFallbackLookMs = 1000;

// The folders whose entries change as serial ports come and go.
QStringList PortFolders()
{
    QStringList folders;
    for (const std::string& folder : PortChangeFolders()) {
        if (QDir(QtText(folder)).exists())
            folders << QtText(folder);
    }
    return folders;
}

// "Writing the flash" out of "[INFO]: Writing the flash ...".
QString StepName(UpdateStep step)
{
    QString text = QtText(StepText(kUpdateTextsKorean, step));
    const int colon = text.indexOf(QLatin1String(": "));
    if (text.startsWith(QLatin1Char('[')) && colon > 0)
        text = text.mid(colon + 2);
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

void COrvalenDlg::AddPortReturnEntries()
{
    autoReopenAction_ = new QAction(QtText(kTextAutoReopenEntry), this);
    autoReopenAction_->setObjectName(QStringLiteral("autoReopenAction"));
    autoReopenAction_->setCheckable(true);
    autoReopenAction_->setChecked(LoadAutoReopen());
    connect(autoReopenAction_, &QAction::toggled, this, [](bool on) { SaveAutoReopen(on); });
    contextMenu_->addSeparator();
    contextMenu_->addAction(autoReopenAction_);
    portReturnTimer_.setSingleShot(true);
    connect(&portReturnTimer_, &QTimer::timeout, this, &COrvalenDlg::OnPortsChanged);
}

void COrvalenDlg::NoteLinkOpened()
{
    // Taken while the port is there: once it is gone, nothing describes it.
    openAdapterKey_ = AdapterKeyOf(config_.portName);
    lostPort_.reset();
    WatchPorts();
}

bool COrvalenDlg::EndLinkIfPortLost()
{
    if (!port_.PortLost())
        return false;
    lostPort_ = LostPort{config_.portName, openAdapterKey_, monitoring_};
    if (monitoring_)
        StopMonitoring(PollingStop::DeviceLost);
    OnCloseLink();
    ShowMessage(QtFormat(kTextPortLostFormat, StdText(PortPathText(lostPort_->path)).c_str()), true);
    OnPortListOpening();
    WatchPorts();
    return true;
}

void COrvalenDlg::EndLinkAfterLostUpdate(UpdateStep step)
{
    if (!EndLinkIfPortLost() || step == UpdateStep::CheckRunning)
        return;
    ShowMessage(QtFormat(kTextPortLostInUpdateFormat, StdText(StepName(step)).c_str()), true);
}

// The folders are watched while a link is open, so a port pulled out while
// idle is found gone at once, and while a lost port is awaited; the system
// wakes the window only when a port comes or goes.
void COrvalenDlg::WatchPorts()
{
    delete portWatcher_;
    portWatcher_ = nullptr;
    portReturnTimer_.stop();
    if (!port_.IsOpen() && !lostPort_)
        return;
    const QStringList folders = PortFolders();
    if (folders.isEmpty()) {
        // Without such folders only an awaited port is looked for, by the clock.
        if (lostPort_)
            portReturnTimer_.start(kFallbackLookMs);
        return;
    }
    portWatcher_ = new QFileSystemWatcher(folders, this);
    connect(portWatcher_, &QFileSystemWatcher::directoryChanged, this, [this] { portReturnTimer_.start(kSettleMs); });
}

void COrvalenDlg::OnPortsChanged()
{
    // A firmware update's worker owns the port; it finds the loss itself.
    if (port_.IsOpen() && !UpdateBusy()) {
        if (!port_.CheckPresent())
            EndLinkIfPortLost();
        return;
    }
    if (!lostPort_) {
        WatchPorts(); // nothing left to watch for
        return;
    }
    const std::string port = FindAdapterPort(lostPort_->adapterKey);
    if (!port.empty()) {
        OnPortReturned(port);
        return;
    }
    // A folder made since (the first USB adapter's /dev/serial/by-id) is
    // watched from now on; without folders the next look is due.
    if (portWatcher_ != nullptr)
        portWatcher_->addPaths(PortFolders());
    else
        portReturnTimer_.start(kFallbackLookMs);
}

void COrvalenDlg::OnPortReturned(const std::string& port)
{
    const LostPort lost = *lostPort_;
    lostPort_.reset();
    WatchPorts();
    auto* list = Control<QComboBox>(idc::PortList);
    // The user's choice stands unless it is still the lost port.
    const std::string chosen = ChosenPortPath(*list);
    BuildPortNameList();
    FillPortList(*list, g_portNames);
    ChoosePortAgain(*list, chosen == lost.path ? port : chosen);
    if (chosen != lost.path || port_.IsOpen() || UpdateBusy())
        return;
    if (!autoReopenAction_->isChecked()) {
        ShowMessage(QtFormat(kTextPortReturnedFormat, StdText(PortPathText(port)).c_str()), false);
        Control(idc::Open)->setFocus(Qt::OtherFocusReason);
        return;
    }
    OnOpenLink();
    if (port_.IsOpen() && lost.polling)
        OnToggleMonitoring();
}

void COrvalenDlg::MarkLostPort(QComboBox& list) const
{
    if (!lostPort_ || list.findData(PortPathData(lostPort_->path)) >= 0)
        return;
    list.addItem(PortPathText(lostPort_->path) + QLatin1Char(' ') + QtText(kTextPortGoneMark),
                 PortPathData(lostPort_->path));
    list.setItemData(list.count() - 1, QtText(kTextPortGoneTip), Qt::ToolTipRole);
}
