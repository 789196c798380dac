#include "about_dlg.h"

#include <QPushButton>

#include "artwork.h"
#include "dialogs_about.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    controls_ = widgets::BuildDialog(*this, res::AboutDialogTemplate());
    setWindowIcon(AppIcon());
    if (auto* ok = qobject_cast<QPushButton*>(controls_.value(res::kIdOk)))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
