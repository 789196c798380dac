#pragma once
#include <QComboBox>

// The drop-down list of the templates. It says when its list is about to
// open, so an owner can bring the entries up to date first (the port list
// reads the system's ports again).
class CDropDownList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    void popupAboutToShow();
};
