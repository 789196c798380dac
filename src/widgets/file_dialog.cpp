#include "file_dialog.h"

#include <QDir>
#include <QFileDialog>

namespace {

SaveFileHook& Hook()
{
    static SaveFileHook hook;
    return hook;
}

} // namespace

void SetSaveFileHook(SaveFileHook hook)
{
    Hook() = std::move(hook);
}

QString ChooseSaveFile(QWidget* parent, const SaveFileRequest& request)
{
    if (Hook())
        return Hook()(parent, request);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(QDir(request.folder).filePath(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}
