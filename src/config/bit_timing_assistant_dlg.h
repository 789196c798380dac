#pragma once
#include <QDialog>
#include <vector>

#include "config/bit_timing_search.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// A small window beside the User BPS dialog: the user types a bit rate (and
// a sampling point if 75 % does not suit), sees the closest words ranked and
// picks one. It only proposes; the caller takes the word after Accepted.
class CBitTimingAssistantDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kShownRows = 20;

    explicit CBitTimingAssistantDlg(QWidget* parent = nullptr);

    // After Accepted: the picked word, composed, its set flag clear.
    UserBpsSetup Chosen() const { return chosen_; }

    void accept() override;

private:
    void BuildControls();
    void OnInputChanged();
    bool ReadTarget(BitTimingTarget& target);
    void ShowCandidates(const BitTimingTarget& target);
    void ShowProblem(const char* text);

    QLineEdit* rate_ = nullptr;
    QLineEdit* point_ = nullptr;
    QTreeWidget* results_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* use_ = nullptr;
    std::vector<BitTimingCandidate> shown_;
    UserBpsSetup chosen_ = 0;
};
