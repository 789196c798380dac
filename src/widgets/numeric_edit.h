#pragma once
#include <QLineEdit>

// A single-line edit for a whole, non-negative number: the keyboard gives
// only digits (no sign, no decimal separator), the text is at most a given
// number of characters, and an optional upper limit replaces any larger
// value as soon as it is typed.
class CNumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumericEdit(QWidget* parent = nullptr);

    void SetMaxDigits(int digits);
    void SetUpperLimit(bool enabled, double limit);

    // 0 for an empty field.
    double GetValue() const;
    // Shown without decimals and without a sign.
    void SetValue(double value);

private:
    void ApplyUpperLimit();

    bool limitEnabled_ = false;
    double limit_ = 0;
};
