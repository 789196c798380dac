/*
 * Moves the repeater's settings between three places: the panel's controls, config_ and the
 * SettingsBlock exchanged with the device. ShowSettings fills the controls from config_ and
 * CollectSettings gathers them back; ApplySettingsBlock and BuildSettingsBlock convert between
 * config_ and a block. The user bit rate words are the exception: OnSetUserBps stores them in
 * config_ at once, so CollectSettings leaves them alone. deviceBlock_ holds the last block the
 * device reported or confirmed.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/busy_exchange.h"
#include "app/main_dlg.h"
#include "app/outcome_texts.h"
#include "app/port_texts.h"
#include "app/profile.h"
#include "config/bps_dlg.h"
#include "link/protocol.h"
#include "link/settings_commands.h"
#include "link/status_reply.h"
#include "res/dialogs_main.h"
#include "res/texts_config.h"
#include "widgets/numeric_edit.h"
#include "widgets/ui_text.h"

namespace idc = res::idc;

namespace {

// The summary of an entry; a word that holds no usable setting shows empty.
QString UserBpsSummaryText(UserBpsSetup word)
{
    return UserBpsOrEmpty(word) != 0 ? QtText(FormatBpsSetup(word)) : QString();
}

} // namespace

// Must run before ShowSettings, which selects by position: the order of the text tables is the
// order CollectSettings translates back.
void COrvalenDlg::InitConfigPanel()
{
    auto* mailboxes = Control<QComboBox>(idc::TxMailboxList);
    for (const char* item : kTextTxMailboxList)
        mailboxes->addItem(QtText(item));
    auto* can1 = Control<QComboBox>(idc::Can1BpsList);
    for (const char* item : kTextCan1BpsList)
        can1->addItem(QtText(item));

    auto* timeout = Control<CNumericEdit>(idc::TxTimeout);
    timeout->SetMaxDigits(4);
    timeout->SetUpperLimit(true, kTxTimeoutMsMax);
    auto* buffers = Control<CNumericEdit>(idc::RxBufferCount);
    buffers->SetMaxDigits(3);
    buffers->SetUpperLimit(true, kRxBufferCountMax);
}

void COrvalenDlg::ShowSettings()
{
    for (int n = 1; n <= kUserBpsCount; ++n)
        Control<QLineEdit>(idc::UserBpsSummary[n - 1])->setText(UserBpsSummaryText(config_.userBps[n - 1]));
    Control<CNumericEdit>(idc::TxTimeout)->SetValue(config_.txTimeoutMs);
    Control<CNumericEdit>(idc::RxBufferCount)->SetValue(config_.rxBufferCount);
    // A count of 0 or 1 selects the first row, anything larger the second.
    Control<QComboBox>(idc::TxMailboxList)->setCurrentIndex(config_.txMailboxCount > 1 ? 1 : 0);
    const bool differentBps = config_.useDifferentBps != 0;
    Control<QCheckBox>(idc::UseDiffBps)->setChecked(differentBps);
    auto* can1 = Control<QComboBox>(idc::Can1BpsList);
    can1->setCurrentIndex(config_.can1BpsIndex);
    can1->setEnabled(differentBps);
}

// n counts from 1 and the arrays from 0, so entry 3 is userBps[2]. Only config_ and the summary
// change here; the device learns of it with the next write.
void COrvalenDlg::OnSetUserBps(int n)
{
    if (UpdateBusy() || n < 1 || n > kUserBpsCount)
        return;
    CBPSDlg dialog(this);
    dialog.value = config_.userBps[n - 1];
    // Cancelling empties the entry: it is the only way to clear one row.
    // The desktop's close box leaves it as it was.
    const int result = dialog.exec();
    if (result == CBPSDlg::kClosedByWindow)
        return;
    // An accepted word carries kBpsSetFlag, so it stays nonzero and can be told from a cleared
    // entry.
    const UserBpsSetup word = result == QDialog::Accepted ? (dialog.value | kBpsSetFlag) : 0u;
    config_.userBps[n - 1] = word;
    Control<QLineEdit>(idc::UserBpsSummary[n - 1])->setText(UserBpsSummaryText(word));
}

void COrvalenDlg::OnUseDiffBps()
{
    Control(idc::Can1BpsList)->setEnabled(Control<QCheckBox>(idc::UseDiffBps)->isChecked());
}

void COrvalenDlg::OnReadSettings()
{
    if (!DeviceCommandAllowed())
        return;
    SettingsBlock block{};
    // A failure has already been told by ReadDeviceSettings, and config_ and the panel stay as
    // they were.
    if (!ReadDeviceSettings(block))
        return;
    ShowMessage(QtText(kTextSettingsReadDone), false);
    ApplySettingsBlock(config_, block);
    ShowSettings();
}

void COrvalenDlg::OnSetDefaults()
{
    if (!DeviceCommandAllowed())
        return;
    // The host takes on exactly the block it sends, so the panel and the
    // device cannot disagree about what the defaults are. They stay on the
    // host even when the exchange fails.
    const SettingsBlock defaults = DefaultsSettingsBlock();
    ApplySettingsBlock(config_, defaults);
    ShowSettings();
    SendSettings(defaults);
}

void COrvalenDlg::OnWriteSettings()
{
    if (!DeviceCommandAllowed())
        return;
    // Corrected numbers go back into their fields, so the panel shows what is sent.
    CollectSettings(true);
    const SettingsBlock block = BuildSettingsBlock(config_);
    // Checked after collecting, since it judges the CAN1 choice just gathered; a nonzero result is
    // the entry number the message names.
    if (const int entry = MissingCan1UserBpsEntry(config_); entry != 0) {
        MessageBox(QtFormat(kTextCan1UserBpsMissingFormat, entry), MessageIcon::Error);
        return;
    }
    SendSettings(block);
}

bool COrvalenDlg::ReadDeviceSettings(SettingsBlock& block)
{
    const CommandResult result = RunBusy([&] { return ReadSettings(port_, block); });
    if (result != CommandResult::Ok) {
        ShowMessage(QtText(result == CommandResult::NoAnswer ? kTextDeviceNoAnswer : kTextSettingsReadFailed), true);
        // Comes after the general message, so that a lost port has the last word.
        EndLinkIfPortLost();
        return false;
    }
    deviceBlock_ = block;
    return true;
}

// Defaults and write share one exchange and one set of texts.
void COrvalenDlg::SendSettings(const SettingsBlock& block)
{
    uint8_t status = 0xFF;
    const CommandResult result = RunBusy([&] { return WriteSettings(port_, block, status); });
    const StatusReply reply = JudgeStatusReply(result, status);
    // Only a confirmed write changes what the device is taken to hold; SavedDifferenceFromDevice
    // compares against this block.
    if (reply == StatusReply::Done)
        deviceBlock_ = block;
    ShowLine(RowOf(kSettingsWriteLines, reply).line);
    EndLinkIfPortLost();
}

void COrvalenDlg::LoadSettings()
{
    config_ = LoadUserSettings();
}

// Numbers are corrected in config_ but the fields are left as typed.
void COrvalenDlg::SaveSettings()
{
    CollectSettings(false);
    SaveUserSettings(config_);
}

void COrvalenDlg::CollectSettings(bool writeBack)
{
    const auto* ports = Control<QComboBox>(idc::PortList);
    config_.portName = ChosenPortPath(*ports);
    config_.txMailboxCount = TxMailboxCountFromListPosition(Control<QComboBox>(idc::TxMailboxList)->currentIndex());

    // The rule gives the value to keep and whether it had to change. The field of config_ takes
    // that value either way; the control is rewritten only when asked and only after a correction.
    const auto collect = [writeBack](CNumericEdit* edit, CollectedNumber (*rule)(double), uint16_t& field) {
        const CollectedNumber number = rule(edit->GetValue());
        field = number.value;
        if (writeBack && number.corrected)
            edit->SetValue(number.value);
    };
    collect(Control<CNumericEdit>(idc::TxTimeout), CollectTxTimeoutMs, config_.txTimeoutMs);
    collect(Control<CNumericEdit>(idc::RxBufferCount), CollectRxBufferCount, config_.rxBufferCount);

    config_.useDifferentBps = Control<QCheckBox>(idc::UseDiffBps)->isChecked() ? 1 : 0;
    config_.can1BpsIndex = Can1BpsIndexFromListPosition(Control<QComboBox>(idc::Can1BpsList)->currentIndex());
    // An empty path makes OnFirmwareUpdate ask for an image instead of loading one.
    config_.imagePath = ExistingFileOrEmpty(Control<QLineEdit>(idc::ImagePath)->text());
}
