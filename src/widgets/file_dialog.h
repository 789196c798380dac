#pragma once
#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

// What the program asks when the user picks a file to write.
struct SaveFileRequest {
    QString title;
    QString folder;   // where the dialog starts
    QString fileName; // proposed name in that folder
    QString filter;
};

// A hook, when set, answers instead of the real file dialog (an empty path is
// a cancel), so that tests and automation never block on a modal window.
using SaveFileHook = std::function<QString(QWidget* parent, const SaveFileRequest& request)>;

void SetSaveFileHook(SaveFileHook hook); // an empty hook brings the real dialog back
// The chosen path, or empty when the user cancelled.
QString ChooseSaveFile(QWidget* parent, const SaveFileRequest& request);

// What the program asks when the user picks an existing file to read.
struct OpenFileRequest {
    QString title;
    QString folder; // where the dialog starts
    QString filter;
};

// The same for reading: a hook, when set, answers instead of the real dialog.
using OpenFileHook = std::function<QString(QWidget* parent, const OpenFileRequest& request)>;

void SetOpenFileHook(OpenFileHook hook); // an empty hook brings the real dialog back
// The chosen path, or empty when the user cancelled.
QString ChooseOpenFile(QWidget* parent, const OpenFileRequest& request);

// Qt's file dialog writes sizes and dates in the desktop's locale; this makes
// `dialog` write them in the program's chosen language, as the rest of it is.
void ShowInChosenLanguage(QFileDialog& dialog);

// Every file dialog of the program goes through this: the chosen language,
// and a list drawn from the names and the file system's entries alone.
// Qt's own icon provider names a file's type by reading its first bytes,
// which never returns for a FIFO without a writer or a file like /proc/kmsg,
// and froze the whole program.
void PrepareFileDialog(QFileDialog& dialog);
