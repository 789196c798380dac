#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QStringList>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_dlg.h"
#include "app/profile.h"
#include "app/settings_compare_view.h"
#include "app/settings_file_words.h"
#include "settings_file/difference.h"
#include "settings_file/file_text.h"
#include "settings_file/reader.h"
#include "res/texts_config.h"
#include "res/texts_settings_file.h"
#include "widgets/file_dialog.h"
#include "widgets/ui_text.h"

using settingsfile::SettingsClamp;
using settingsfile::SettingsDifference;

namespace {

// Where the file dialogs start: the folder of the last settings file.
QString StartFolder()
{
    const QString folder = LoadSettingsFileFolder();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// Kept once the file has been written or read: a folder where that failed
// is no place to start the next dialog.
void KeepFolderOf(const QString& path)
{
    SaveSettingsFileFolder(QFileInfo(path).absolutePath());
}

// The reader takes paths as UTF-8 on every platform, never in the Windows
// code page.
std::string ReaderPath(const QString& path)
{
    return path.toUtf8().toStdString();
}

// The whole text or nothing: QSaveFile writes beside the file and renames
// only once every byte is on disk, so a full disk leaves the old file be.
bool WriteWhole(const QString& path, const std::string& text, QString& reason)
{
    QSaveFile file(path);
    const auto size = static_cast<qint64>(text.size());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), size) != size || !file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

QString ClampLines(const std::vector<SettingsClamp>& clamps)
{
    QStringList lines;
    for (const SettingsClamp& clamp : clamps)
        lines << ClampLineText(clamp);
    return lines.join(u'\n');
}

QStringList DifferenceLines(const std::vector<SettingsDifference>& differences)
{
    QStringList lines;
    for (const SettingsDifference& difference : differences)
        lines << DifferenceLineText(difference);
    return lines;
}

QString ComparisonHeadline(const QString& path, const std::vector<SettingsDifference>& differences)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    if (differences.empty())
        return QtText(kTextCompareSameFormat).arg(shownPath);
    return QtText(kTextCompareDifferentFormat).arg(shownPath).arg(differences.size());
}

// The file's values that were compared as the repeater would take them.
QString ComparisonNotes(const std::vector<SettingsClamp>& clamps)
{
    return clamps.empty() ? QString() : QtText(kTextCompareClampsHeading) + u'\n' + ClampLines(clamps);
}

} // namespace

// Reads the file into `config`; a refusal is told with its reason, in a box
// and on the message line, which then holds no earlier success.
bool COrvalenDlg::ReadSettingsFileOrTell(const QString& path, RepeaterConfig& config,
                                         std::vector<SettingsClamp>& clamps)
{
    std::istringstream noInput;
    const settingsfile::SettingsFileRefusal refusal =
        settingsfile::ReadSettingsFile(ReaderPath(path), noInput, config, clamps);
    if (refusal.problem == settingsfile::SettingsFileProblem::None) {
        KeepFolderOf(path);
        return true;
    }
    const QString failed = QtText(kTextSettingsLoadFailedFormat).arg(QDir::toNativeSeparators(path));
    ShowMessage(failed, true);
    MessageBox(failed, MessageIcon::Error, RefusalText(refusal));
    return false;
}

void COrvalenDlg::AddSettingsFileEntries()
{
    struct Entry {
        const char* text;
        const char* objectName;
        QKeyCombination key;
        void (COrvalenDlg::*handler)();
    };
    static const Entry kEntries[] = {
        {kTextSaveSettingsFileMenu, "saveSettingsFileAction", Qt::CTRL | Qt::Key_S, &COrvalenDlg::OnSaveSettingsFile},
        {kTextLoadSettingsFileMenu, "loadSettingsFileAction", Qt::CTRL | Qt::Key_O, &COrvalenDlg::OnLoadSettingsFile},
        {kTextCompareSettingsFileMenu, "compareSettingsFileAction", Qt::CTRL | Qt::Key_D,
         &COrvalenDlg::OnCompareSettingsFile},
    };
    contextMenu_->addSeparator();
    for (const Entry& entry : kEntries) {
        auto* action = new QAction(QtText(entry.text), this);
        action->setObjectName(QLatin1String(entry.objectName));
        action->setShortcut(QKeySequence(entry.key));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        contextMenu_->addAction(action);
        connect(action, &QAction::triggered, this, entry.handler);
    }
}

void COrvalenDlg::OnSaveSettingsFile()
{
    if (UpdateBusy())
        return;
    // What Write settings would send, so the file and the device agree on it.
    CollectSettings(true);
    if (const int entry = MissingCan1UserBpsEntry(config_); entry != 0) {
        MessageBox(QtFormat(kTextCan1UserBpsMissingFormat, entry), MessageIcon::Error);
        return;
    }
    const QString path = ChooseSaveFile(this, {QtText(kTextSaveSettingsFileTitle), StartFolder(),
                                               PlainText(kTextSettingsFileName), QtText(kTextSettingsFileFilter)});
    if (path.isEmpty())
        return;
    const QString shownPath = QDir::toNativeSeparators(path);
    if (QString reason; !WriteWhole(path, settingsfile::SettingsFileText(config_), reason)) {
        const QString failed = QtText(kTextSettingsSaveFailedFormat).arg(shownPath);
        ShowMessage(failed, true);
        MessageBox(failed, MessageIcon::Error, reason);
        return;
    }
    KeepFolderOf(path);
    const QString saved = QtText(kTextSettingsSavedFormat).arg(shownPath);
    ShowMessage(saved, false);
    if (const QString differs = SavedDifferenceFromDevice(); !differs.isEmpty())
        MessageBox(saved, MessageIcon::Information, differs);
}

QString COrvalenDlg::SavedDifferenceFromDevice() const
{
    if (!deviceBlock_)
        return {};
    RepeaterConfig held;
    ApplySettingsBlock(held, *deviceBlock_);
    const std::vector<SettingsDifference> differences = settingsfile::CompareWithFile(held, config_);
    if (differences.empty())
        return {};
    return (QStringList{QtText(kTextSavedDiffersFromDevice)} << DifferenceLines(differences)).join(u'\n');
}

void COrvalenDlg::OnLoadSettingsFile()
{
    if (UpdateBusy())
        return;
    const QString path =
        ChooseOpenFile(this, {QtText(kTextLoadSettingsFileTitle), StartFolder(), QtText(kTextSettingsFileFilter)});
    if (path.isEmpty())
        return;
    // Into a copy: a refused file leaves the panel as it was.
    RepeaterConfig loaded = config_;
    std::vector<SettingsClamp> clamps;
    if (!ReadSettingsFileOrTell(path, loaded, clamps))
        return;
    const QString shownPath = QDir::toNativeSeparators(path);
    config_ = loaded;
    ShowSettings();
    ShowMessage(QtText(kTextSettingsLoaded), false);
    ShowMessageDetail(shownPath);
    if (!clamps.empty())
        MessageBox(QtText(kTextSettingsLoadedClampedFormat).arg(shownPath), MessageIcon::Information,
                   ClampLines(clamps));
}

void COrvalenDlg::OnCompareSettingsFile()
{
    // The message line belongs to the update while one runs.
    if (UpdateBusy())
        return;
    if (!DeviceCommandAllowed()) {
        ShowMessage(QtText(kTextCompareNeedsLink), true);
        return;
    }
    const QString path =
        ChooseOpenFile(this, {QtText(kTextCompareSettingsFileTitle), StartFolder(), QtText(kTextSettingsFileFilter)});
    if (path.isEmpty())
        return;
    RepeaterConfig wanted;
    std::vector<SettingsClamp> clamps;
    if (!ReadSettingsFileOrTell(path, wanted, clamps))
        return;
    SettingsBlock block{};
    if (!ReadDeviceSettings(block))
        return;
    RepeaterConfig held;
    ApplySettingsBlock(held, block);
    if (!settingsCompare_)
        settingsCompare_ = new CSettingsCompareView(
            this, [this](const std::vector<SettingsDifference>& marked) { OnApplyComparedValues(marked); });
    const std::vector<SettingsDifference> differences = settingsfile::CompareWithFile(held, wanted);
    settingsCompare_->ShowComparison(ComparisonHeadline(path, differences), differences, ComparisonNotes(clamps));
    ShowMessage(QtText(kTextCompareDone), false);
}

void COrvalenDlg::OnApplyComparedValues(const std::vector<SettingsDifference>& marked)
{
    if (UpdateBusy() || marked.empty())
        return;
    // The panel as the user left it, then the marked values of the file.
    CollectSettings(false);
    for (const SettingsDifference& difference : marked)
        settingsfile::TakeFileValue(config_, difference);
    ShowSettings();
    ShowMessage(QtText(kTextCompareAppliedFormat).arg(marked.size()), false);
}
