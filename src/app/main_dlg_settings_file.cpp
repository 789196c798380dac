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
#include "cli/settings_file/bounded_input.h"
#include "cli/settings_file/difference.h"
#include "cli/settings_file/file_text.h"
#include "cli/settings_file/reader.h"
#include "res/texts_config.h"
#include "res/texts_settings_file.h"
#include "widgets/file_dialog.h"
#include "widgets/ui_text.h"

using orvalenctl::SettingsClamp;
using orvalenctl::SettingsDifference;

namespace {

// Where the file dialogs start: the folder of the last settings file.
QString StartFolder()
{
    const QString folder = LoadSettingsFileFolder();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void KeepFolderOf(const QString& path)
{
    SaveSettingsFileFolder(QFileInfo(path).absolutePath());
}

QString ChooseSettingsFileToRead(QWidget* parent, const char* title)
{
    const QString path = ChooseOpenFile(parent, {QtText(title), StartFolder(), QtText(kTextSettingsFileFilter)});
    if (!path.isEmpty())
        KeepFolderOf(path);
    return path;
}

// The reader takes paths as UTF-8 on every platform, never in the Windows
// code page.
std::string ReaderPath(const QString& path)
{
    return path.toUtf8().toStdString();
}

// Why a file was refused, in the window's language; what is wrong inside a
// file stays in the reader's words, which name the file's keys.
QString RefusalText(const orvalenctl::SettingsFileRefusal& refusal)
{
    using orvalenctl::SettingsFileProblem;
    switch (refusal.problem) {
    case SettingsFileProblem::None:
        break;
    case SettingsFileProblem::Unreadable:
        return QtText(kTextFileUnreadableFormat).arg(QtText(refusal.detail));
    case SettingsFileProblem::Directory:
        return QtText(kTextFileIsFolder);
    case SettingsFileProblem::NotRegularFile:
        return QtText(kTextFileNotRegular);
    case SettingsFileProblem::TooLarge:
        return QtText(kTextFileTooLargeFormat).arg(orvalenctl::kSettingsFileCap / 1024);
    case SettingsFileProblem::NotJson:
        return QtText(kTextFileNotJson);
    case SettingsFileProblem::Unusable:
        return QtText(kTextFileUnusableFormat).arg(QtText(refusal.detail));
    }
    return QtText(refusal.message);
}

// Reads the file with orvalenctl's reader into `config`; a refusal is told
// with its reason and leaves false.
bool ReadSettingsFileOrTell(QWidget* window, const QString& path, RepeaterConfig& config,
                            std::vector<SettingsClamp>& clamps)
{
    std::istringstream noInput;
    const orvalenctl::SettingsFileRefusal refusal =
        orvalenctl::ReadSettingsFile(ReaderPath(path), noInput, config, clamps);
    if (refusal.problem == orvalenctl::SettingsFileProblem::None)
        return true;
    ShowMessageBox(window, QtText(kTextSettingsLoadFailedFormat).arg(QDir::toNativeSeparators(path)),
                   MessageIcon::Error, RefusalText(refusal));
    return false;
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
        lines << QtText(kTextSettingsClampFormat)
                     .arg(QtText(clamp.field), QString::number(clamp.given), QString::number(clamp.sent));
    return lines.join(u'\n');
}

QStringList DifferenceLines(const std::vector<SettingsDifference>& differences)
{
    QStringList lines;
    for (const SettingsDifference& difference : differences)
        lines << QtText(orvalenctl::DifferenceLine(difference));
    return lines;
}

// The comparison as the window shows and copies it: the headline, the
// differing fields, then the file's values that were taken as clamped.
QString ComparisonText(const QString& path, const std::vector<SettingsDifference>& differences,
                       const std::vector<SettingsClamp>& clamps)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    QStringList lines;
    if (differences.empty())
        lines << QtText(kTextCompareSameFormat).arg(shownPath);
    else
        lines << QtText(kTextCompareDifferentFormat).arg(shownPath).arg(differences.size())
              << DifferenceLines(differences);
    if (!clamps.empty())
        lines << QString() << QtText(kTextCompareClampsHeading) << ClampLines(clamps);
    return lines.join(u'\n') + u'\n';
}

} // namespace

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
    KeepFolderOf(path);
    const QString shownPath = QDir::toNativeSeparators(path);
    if (QString reason; !WriteWhole(path, orvalenctl::SettingsFileText(config_), reason)) {
        MessageBox(QtText(kTextSettingsSaveFailedFormat).arg(shownPath), MessageIcon::Error, reason);
        return;
    }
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
    const std::vector<SettingsDifference> differences = orvalenctl::CompareWithFile(held, config_);
    if (differences.empty())
        return {};
    return (QStringList{QtText(kTextSavedDiffersFromDevice)} << DifferenceLines(differences)).join(u'\n');
}

void COrvalenDlg::OnLoadSettingsFile()
{
    if (UpdateBusy())
        return;
    const QString path = ChooseSettingsFileToRead(this, kTextLoadSettingsFileTitle);
    if (path.isEmpty())
        return;
    // Into a copy: a refused file leaves the panel as it was.
    RepeaterConfig loaded = config_;
    std::vector<SettingsClamp> clamps;
    if (!ReadSettingsFileOrTell(this, path, loaded, clamps))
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
    const QString path = ChooseSettingsFileToRead(this, kTextCompareSettingsFileTitle);
    if (path.isEmpty())
        return;
    RepeaterConfig wanted;
    std::vector<SettingsClamp> clamps;
    if (!ReadSettingsFileOrTell(this, path, wanted, clamps))
        return;
    SettingsBlock block{};
    if (!ReadDeviceSettings(block))
        return;
    RepeaterConfig held;
    ApplySettingsBlock(held, block);
    if (!settingsCompare_)
        settingsCompare_ = new CSettingsCompareView(this);
    settingsCompare_->ShowComparison(ComparisonText(path, orvalenctl::CompareWithFile(held, wanted), clamps));
    ShowMessage(QtText(kTextCompareDone), false);
}
