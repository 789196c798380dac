/*
 * Finds texts too wide for their controls. Overflows walks the window by kind of control, measures
 * each text in the control's own font, adds what the frame, indicator or arrow takes and passes
 * the result to Check, which keeps those that do not fit. ExpectFits turns the list into a test
 * failure. The window must be shown first, because labels and buttons that are not visible are
 * skipped.
 */
#include "support/text_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>
#include <string>

namespace guitest {
namespace {

QString WithoutMnemonic(QString text)
{
    // Removes an ampersand not followed by another: "&Open" becomes "Open", and "A && B" becomes
    // "A & B", as on screen.
    text.replace(QRegularExpression(QStringLiteral("&(?!&)")), QString());
    return text;
}

std::string Describe(const std::vector<Overflow>& overflows)
{
    std::string out;
    for (const Overflow& o : overflows)
        out += "\"" + o.text.toStdString() + "\" needs " + std::to_string(o.needed) + " px, has " +
               std::to_string(o.available) + "\n";
    return out;
}

void Check(std::vector<Overflow>& overflows, const QString& text, int needed, int available)
{
    // A text exactly as wide as its space fits.
    if (!text.isEmpty() && needed > available)
        overflows.push_back({text, needed, available});
}

} // namespace

std::vector<Overflow> Overflows(const QWidget& window)
{
    std::vector<Overflow> overflows;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // A wrapping label can break its text over lines, so its full width says nothing about
        // fit.
        if (!label->isVisible() || label->wordWrap())
            continue;
        const QString text = WithoutMnemonic(label->text());
        Check(overflows, text, label->fontMetrics().horizontalAdvance(text), label->contentsRect().width());
    }
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isVisible())
            continue;
        const QString text = WithoutMnemonic(button->text());
        // The text is clipped only where it reaches into the frame.
        const int margin = 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        // With a frame 2 px wide, a 60 px text needs 64 px.
        Check(overflows, text, button->fontMetrics().horizontalAdvance(text) + margin, button->width());
    }
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
        const QString text = WithoutMnemonic(box->text());
        // The box and the gap beside it take their share of the width before the text starts.
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        Check(overflows, text, box->fontMetrics().horizontalAdvance(text) + indicator, box->width());
    }
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        Check(overflows, group->title(), group->fontMetrics().horizontalAdvance(group->title()), group->width());
    for (const QComboBox* list : window.findChildren<QComboBox*>()) {
        const int arrow = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        // Every entry is measured, not just the selected one, since the user may pick any of them.
        for (int i = 0; i < list->count(); ++i)
            Check(overflows, list->itemText(i), list->fontMetrics().horizontalAdvance(list->itemText(i)) + arrow,
                  list->width());
    }
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        const QHeaderView* header = table->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            // The table must have a model by now, as the header texts come from it.
            const QString text = table->model()->headerData(column, Qt::Horizontal).toString();
            // A 50 px heading needs a section of at least 58 px.
            Check(overflows, text, header->fontMetrics().horizontalAdvance(text) + 8, header->sectionSize(column));
        }
    }
    return overflows;
}

void ExpectFits(const std::vector<Overflow>& overflows)
{
    // An EXPECT, so the test goes on and can report further windows.
    EXPECT_TRUE(overflows.empty()) << Describe(overflows);
}

void CheckLine(std::vector<Overflow>& overflows, const QLabel& label, const QString& text)
{
    // Measures a text the label need not be showing, exactly as given, with ampersands counted.
    Check(overflows, text, label.fontMetrics().horizontalAdvance(text), label.contentsRect().width());
}

} // namespace guitest
