#pragma once
#include <QDialog>

#include "widgets/dialog_builder.h"

class QShowEvent;

// A dialog made for one modal run, initialised when it is first shown, as
// the program's dialogs all are; optionally deaf to the Enter key.
class CModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit CModalDialog(QWidget* parent = nullptr) : QDialog(parent) {}
    ~CModalDialog() override;

    // A control by its numeric id; nullptr when there is none of that type.
    // Only a dialog that may be changed hands out a changeable control.
    template <typename T = QWidget>
    T* Control(int id)
    {
        return qobject_cast<T*>(controls_.value(id));
    }
    template <typename T = QWidget>
    const T* Control(int id) const
    {
        return qobject_cast<const T*>(controls_.value(id));
    }

protected:
    // Makes the template's controls as children of this dialog, found
    // afterwards by Control().
    void BuildControls(const res::DialogTemplate& tmpl) { controls_ = widgets::BuildDialog(*this, tmpl); }

    // Runs once, on the first show, when the controls exist and are visible.
    virtual bool OnInitDialog() = 0;
    bool Initialised() const { return initialised_; }

    // From now on Enter never reaches this dialog or any of its controls, so
    // it cannot press a button; other windows keep their Enter.
    void DiscardEnterKey();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    widgets::ControlMap controls_;
    bool initialised_ = false;
    bool discardEnter_ = false;
};
