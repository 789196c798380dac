#include "widgets/file_dialog.h"

#include <QDir>
#include <QFileDialog>

namespace {

SaveFileHook& SaveFileHookSlot()
{
    static SaveFileHook hook;
    return hook;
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}
