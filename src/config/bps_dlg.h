#pragma once

#include "config/bps_setup.h"
#include "widgets/modal_dialog.h"

class QCloseEvent;
class QEvent;
class QObject;
class QShowEvent;

// Dialog 131: one User BPS entry chosen as BRP, TS1 and TS2 from lists, with
// the resulting bit rate and sampling point shown live. Made for one modal
// run: set `value`, exec(), read `value` after Accepted.
class CBPSDlg : public CModalDialog {
    Q_OBJECT
public:
    explicit CBPSDlg(QWidget* parent = nullptr);

    // The run's result when the window manager's close box ended it: the
    // dialog has no close box of its own, and the desktop's must not act as
    // Cancel, which empties the entry.
    static constexpr int kClosedByWindow = 2;

    // In: the entry's current word (its set flag and jump-width code are
    // ignored). Out, after OK only: a valid word with its jump-width code and
    // the set flag clear.
    UserBpsSetup value = 0;

protected:
    bool OnInitDialog() override;
    void accept() override; // OnOK: refuses a word outside the supported range
    void closeEvent(QCloseEvent* event) override;

private:
    void FillLists();
    void SelectFromValue();
    void SelectWord(UserBpsSetup word);
    void AddBitTimingAssistantButton();
    void OnBitTimingAssistant();
    void OnSelChange();
    UserBpsSetup ChosenWord() const;
};
