#pragma once
#include <QDialog>

class QShowEvent;

// A dialog made for one modal run, initialised when it is first shown, as
// the program's dialogs all are; optionally deaf to the Enter key.
class CModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit CModalDialog(QWidget* parent = nullptr) : QDialog(parent) {}
    ~CModalDialog() override;

protected:
    // Runs once, on the first show, when the controls exist and are visible.
    virtual bool OnInitDialog() = 0;
    bool Initialised() const { return initialised_; }

    // From now on Enter never reaches this dialog or any of its controls, so
    // it cannot press a button; other windows keep their Enter.
    void DiscardEnterKey();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool initialised_ = false;
    bool discardEnter_ = false;
};
