#pragma once
#include <QComboBox>

// The drop-down list of the templates. It says when its list is about to
// open, so an owner can bring the entries up to date first (the port list
// reads the system's ports again). A screen reader hears it by its
// accessible name (the label beside it), with the chosen entry as its value.
class CDropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit CDropDownList(QWidget* parent = nullptr);

    void showPopup() override;

signals:
    void popupAboutToShow();
};
