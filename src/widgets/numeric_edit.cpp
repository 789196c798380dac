/*
 * Holds a line edit to digits and, when enabled, to an upper limit. The validator filters what is
 * typed, and each change of the text, typed or set by code, runs ApplyUpperLimit.
 */
#include "widgets/numeric_edit.h"

#include <QRegularExpressionValidator>
#include <cmath>

namespace {

QString Format(double value)
{
    return QString::number(std::trunc(std::fabs(value)), 'f', 0);
}

} // namespace

CNumericEdit::CNumericEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    connect(this, &QLineEdit::textChanged, this, &CNumericEdit::ApplyUpperLimit);
}

void CNumericEdit::SetMaxDigits(int digits)
{
    setMaxLength(digits);
}

void CNumericEdit::SetUpperLimit(bool enabled, double limit)
{
    limitEnabled_ = enabled;
    limit_ = limit;
    ApplyUpperLimit();
}

double CNumericEdit::GetValue() const
{
    bool ok = false;
    const double value = text().toDouble(&ok);
    return ok ? value : 0.0;
}

void CNumericEdit::SetValue(double value)
{
    setText(Format(value));
}

void CNumericEdit::ApplyUpperLimit()
{
    // With limit 500, 501 becomes "500"; that setText re-enters here through textChanged and
    // stops, as 500 is not above the limit.
    if (limitEnabled_ && GetValue() > limit_)
        setText(Format(limit_));
}
