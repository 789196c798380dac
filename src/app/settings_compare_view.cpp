/*
 * Shows the settings that differ between the repeater and a file as a table with a check mark on
 * each row, and hands the marked ones to a callback. The constructor builds the widgets once; each
 * ShowComparison refills them and keeps a copy of the differences, with table row i standing for
 * differences_[i]. MarkedDifferences relies on that pairing to turn marks back into settings, both
 * to enable the apply button and to supply OnApply. Sorting or removing table rows alone would
 * break it.
 */
#include "app/settings_compare_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/settings_file_words.h"
#include "res/texts_settings_file.h"
#include "widgets/ui_text.h"

namespace {

// The order is the table's column order, and kColumnTitles must follow it. Text() loops from
// SettingColumn to the end, so MarkColumn has to stay first to be left out of the copied text.
enum Column { MarkColumn, SettingColumn, RepeaterColumn, FileColumn, ColumnCount };

constexpr const char* kColumnTitles[ColumnCount] = {kTextCompareColumnMark, kTextCompareColumnSetting,
                                                    kTextCompareColumnRepeater, kTextCompareColumnFile};

// Room for the widest row, a User BPS entry's rate and sampling point on both
// sides, without scrolling.
constexpr int kWidthInCharacters = 100;
constexpr int kHeightInLines = 22;

QPushButton* AddButton(QWidget& parent, QHBoxLayout& row, const char* text, const char* objectName)
{
    auto* button = new QPushButton(QtText(text), &parent);
    button->setObjectName(QLatin1String(objectName));
    // Push buttons in a QDialog are auto-default otherwise, and Enter pressed in the table could
    // then click one of them.
    button->setAutoDefault(false);
    row.addWidget(button);
    return button;
}

QLabel* AddLabel(QWidget& parent, const char* objectName)
{
    auto* label = new QLabel(&parent);
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QTableWidgetItem* ReadOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Replaces the default flags, which would also allow editing and a check mark.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

CSettingsCompareView::CSettingsCompareView(QWidget* parent, ApplyHandler apply)
    : QDialog(parent), apply_(std::move(apply))
{
    setObjectName(QStringLiteral("settingsCompare"));
    setWindowTitle(QtText(kTextCompareTitle));
    setAccessibleName(QtText(kTextCompareTitle));

    // Labels, table and buttons get this dialog as their parent, which deletes them, so the raw
    // pointers need no cleanup.
    headline_ = AddLabel(*this, "settingsCompareHeadline");
    notes_ = AddLabel(*this, "settingsCompareNotes");

    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setObjectName(QStringLiteral("settingsCompareTable"));
    table_->setAccessibleName(QtText(kTextCompareTableName));
    QStringList titles;
    for (const char* title : kColumnTitles)
        titles << QtText(title);
    table_->setHorizontalHeaderLabels(titles);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the buttons, so the window works by keyboard
    // alone; the arrows move between rows and Space turns a row's mark.
    table_->setTabKeyNavigation(false);
    // The signal comes for a change to any cell, not just a mark, which is why ShowComparison
    // blocks it while filling.
    connect(table_, &QTableWidget::itemChanged, this, &CSettingsCompareView::OnMarkChanged);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    applyButton_ = AddButton(*this, *buttons, kTextCompareApply, "settingsCompareApplyButton");
    copyButton_ = AddButton(*this, *buttons, kTextCompareCopy, "settingsCompareCopyButton");
    QPushButton* close = AddButton(*this, *buttons, kTextCompareClose, "settingsCompareCloseButton");
    connect(applyButton_, &QPushButton::clicked, this, &CSettingsCompareView::OnApply);
    connect(copyButton_, &QPushButton::clicked, this, &CSettingsCompareView::OnCopy);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headline_);
    layout->addWidget(table_, 1);
    layout->addWidget(notes_);
    layout->addLayout(buttons);
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(QLatin1Char('x')) * kWidthInCharacters, metrics.lineSpacing() * kHeightInLines);
}

void CSettingsCompareView::ShowComparison(const QString& headline,
                                          const std::vector<settingsfile::SettingsDifference>& differences,
                                          const QString& notes)
{
    // Kept in step with the rows filled below; MarkedDifferences indexes this copy by row number.
    differences_ = differences;
    headline_->setText(headline);
    notes_->setText(notes);
    notes_->setVisible(!notes.isEmpty());
    // Without this, the first setItem would run OnMarkChanged, and MarkedDifferences would
    // dereference the mark items of new rows that have none yet. The block lasts to the end of the
    // function.
    const QSignalBlocker quiet(table_);
    table_->setRowCount(static_cast<int>(differences.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const settingsfile::SettingsDifference& difference = differences[static_cast<size_t>(row)];
        const QString label = SettingLabel(difference.setting, difference.entry);
        auto* mark = new QTableWidgetItem;
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Every difference starts marked, so applying at once takes them all.
        mark->setCheckState(Qt::Checked);
        // A screen reader names the mark by its row.
        mark->setData(Qt::AccessibleTextRole, label);
        // The table takes ownership of each item and deletes the one it replaces, so showing a
        // second comparison leaks nothing.
        table_->setItem(row, MarkColumn, mark);
        table_->setItem(row, SettingColumn, ReadOnlyItem(label));
        table_->setItem(row, RepeaterColumn, ReadOnlyItem(SettingValueText(difference.setting, difference.repeater)));
        table_->setItem(row, FileColumn, ReadOnlyItem(SettingValueText(difference.setting, difference.file)));
    }
    // With no differences the headline and any notes stand alone, without an empty grid.
    table_->setVisible(!differences.empty());
    if (!differences.empty())
        table_->setCurrentCell(0, MarkColumn);
    // Set by hand because the blocked signal cannot do it; as all rows start marked, having any
    // row means having something to apply.
    applyButton_->setEnabled(!differences.empty());
    // The view may already be open behind another window, so it is raised and activated as well.
    // Focus then goes to the table, or to the copy button when the table is hidden.
    show();
    raise();
    activateWindow();
    (differences.empty() ? static_cast<QWidget*>(copyButton_) : table_)->setFocus(Qt::OtherFocusReason);
}

QString CSettingsCompareView::Text() const
{
    // Builds the headline, a line of column titles, one tab-separated line for each difference,
    // then a blank line and the notes if there are any. Marks play no part: unmarked rows are
    // copied too.
    QStringList lines{headline_->text()};
    if (!differences_.empty()) {
        QStringList titles;
        for (int column = SettingColumn; column < ColumnCount; ++column)
            titles << table_->horizontalHeaderItem(column)->text();
        lines << titles.join(u'\t');
        for (int row = 0; row < table_->rowCount(); ++row) {
            QStringList cells;
            // Reads the cells rather than differences_, so the copy has the same wording as the
            // screen.
            for (int column = SettingColumn; column < ColumnCount; ++column)
                cells << table_->item(row, column)->text();
            lines << cells.join(u'\t');
        }
    }
    if (!notes_->text().isEmpty())
        lines << QString() << notes_->text();
    // The join puts breaks only between lines; the last one is added so the text ends with a
    // newline.
    return lines.join(u'\n') + u'\n';
}

std::vector<settingsfile::SettingsDifference> CSettingsCompareView::MarkedDifferences() const
{
    std::vector<settingsfile::SettingsDifference> marked;
    for (int row = 0; row < table_->rowCount(); ++row) {
        // The item is there for every row because ShowComparison fills each one before signals are
        // let through again.
        if (table_->item(row, MarkColumn)->checkState() == Qt::Checked)
            marked.push_back(differences_[static_cast<size_t>(row)]);
    }
    return marked;
}

void CSettingsCompareView::OnMarkChanged()
{
    // Counts the marks afresh on each change, so clearing the last one disables the button and
    // setting one enables it again.
    applyButton_->setEnabled(!MarkedDifferences().empty());
}

void CSettingsCompareView::OnApply()
{
    // An empty handler would throw when called, so the click then does nothing. The view does not
    // close itself after applying.
    if (apply_)
        apply_(MarkedDifferences());
}

void CSettingsCompareView::OnCopy()
{
    QGuiApplication::clipboard()->setText(Text());
}
