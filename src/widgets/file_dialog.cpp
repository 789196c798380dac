#include "widgets/file_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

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
    ShowInChosenLanguage(dialog);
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
