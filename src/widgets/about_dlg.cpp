#include "widgets/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "res/dialogs_about.h"
#include "res/texts_app.h"
#include "widgets/artwork.h"
#include "widgets/ui_text.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    controls_ = widgets::BuildDialog(*this, res::AboutDialogTemplate());
    setWindowIcon(AppIcon());
    // The version line is the one text a table cannot hold whole for
    // translation: its words translate, the number stays the build's.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->text() == PlainText(kTextAboutVersion))
            label->setText(QtText(kTextAboutVersionWords) + QStringLiteral(ORVALEN_VERSION_MAJOR_MINOR));
    }
    if (auto* ok = qobject_cast<QPushButton*>(controls_.value(res::kIdOk)))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
