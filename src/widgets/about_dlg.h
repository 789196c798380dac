#pragma once
#include <QDialog>

#include "widgets/dialog_builder.h"

// The about box (dialog 100): icon, name and version, the maker's notice and
// an OK button. It has no behaviour of its own.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

private:
    widgets::ControlMap controls_;
};
