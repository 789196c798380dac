#pragma once
#include <QDialog>

#include "bps_setup.h"
#include "dialog_builder.h"

class QEvent;
class QObject;
class QShowEvent;

// Dialog 131: one User BPS entry chosen as BRP, TS1 and TS2 from lists, with
// the resulting bit rate and sampling point shown live. Made for one modal
// run: set `value`, exec(), read `value` after Accepted.
class CBPSDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBPSDlg(QWidget* parent = nullptr);
    ~CBPSDlg() override;

    // In: the entry's current word (its set flag and jump-width code are
    // ignored). Out, after OK only: a valid word with its jump-width code and
    // the set flag clear.
    UserBpsSetup value = 0;

    template <typename T = QWidget>
    T* Control(int id) const
    {
        return qobject_cast<T*>(controls_.value(id));
    }

protected:
    virtual bool OnInitDialog();
    void accept() override; // OnOK: refuses a word outside the supported range
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FillLists();
    void SelectFromValue();
    void OnSelChange();
    UserBpsSetup ChosenWord() const;

    widgets::ControlMap controls_;
    bool initialised_ = false;
};
