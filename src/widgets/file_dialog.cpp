#include "widgets/file_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStyle>

namespace {

// The columns of the dialog's file model that carry a locale's words.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

class ChosenLanguageModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != kSizeColumn && index.column() != kDateColumn))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == kDateColumn)
            return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        if (info.isDir())
            return QIdentityProxyModel::data(index, role);
        return QLocale().formattedDataSize(info.size());
    }
};

// Icons and type names from what the directory entry says (folder, link,
// file) and the name's suffix; nothing is opened. The words are Qt's own, so
// its translations name them in the chosen language. The file dialog's model
// asks from a thread of its own too, so the icons are made up front.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    NameOnlyIconProvider()
        : folder_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
          file_(QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
          link_(QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon))
    {
    }

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return folder_;
        return info.isSymLink() ? link_ : file_;
    }

    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QCoreApplication::translate("QAbstractFileIconProvider", "Folder");
        const QString suffix = info.suffix();
        if (suffix.isEmpty())
            return QCoreApplication::translate("QAbstractFileIconProvider", "File");
        return QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg(suffix);
    }

private:
    QIcon folder_;
    QIcon file_;
    QIcon link_;
};

SaveFileHook& SaveFileHookSlot()
{
    static SaveFileHook hook;
    return hook;
}

OpenFileHook& OpenFileHookSlot()
{
    static OpenFileHook hook;
    return hook;
}

// The file the user chose in `dialog`, shown in the program's language, or
// an empty text when they chose none.
QString RunFileDialog(QFileDialog& dialog)
{
    PrepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

void SetSaveFileHook(SaveFileHook hook)
{
    SaveFileHookSlot() = std::move(hook);
}

QString ChooseSaveFile(QWidget* parent, const SaveFileRequest& request)
{
    if (SaveFileHookSlot())
        return SaveFileHookSlot()(parent, request);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(QDir(request.folder).filePath(request.fileName));
    return RunFileDialog(dialog);
}

void SetOpenFileHook(OpenFileHook hook)
{
    OpenFileHookSlot() = std::move(hook);
}

QString ChooseOpenFile(QWidget* parent, const OpenFileRequest& request)
{
    if (OpenFileHookSlot())
        return OpenFileHookSlot()(parent, request);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog);
}

void ShowInChosenLanguage(QFileDialog& dialog)
{
    dialog.setProxyModel(new ChosenLanguageModel(&dialog));
}

void PrepareFileDialog(QFileDialog& dialog)
{
    ShowInChosenLanguage(dialog);
    // The dialog does not own its provider, and the thread of its file model
    // may still ask while the dialog goes: one provider serves every dialog
    // for the whole run.
    static NameOnlyIconProvider* const provider = new NameOnlyIconProvider;
    dialog.setIconProvider(provider);
}
