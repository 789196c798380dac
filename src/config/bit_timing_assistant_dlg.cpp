/*
 * Turns a typed bit rate and sampling point into a table of the closest bit-timing words and keeps
 * the one the user picks. Every edit of either field empties the table, parses both texts into a
 * BitTimingTarget and then either lists the ranked words or shows what is wrong with the input.
 * shown_ runs parallel to the rows of the table, so a row number finds its word; both must be
 * emptied and filled together. accept() copies the current row's word into chosen_ before the
 * dialog closes.
 */
#include "config/bit_timing_assistant_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "config/bit_timing_input.h"
#include "res/texts_bit_timing.h"
#include "widgets/ui_text.h"

namespace {

// Null means there is nothing to report, which lets ReadTarget use the result directly as its
// condition. The switch has no default, so a compiler can warn when NumberInput gains a value; the
// return after it covers a value outside the enumeration.
const char* RateProblem(NumberInput outcome)
{
    switch (outcome) {
    case NumberInput::Ok:
        return nullptr;
    case NumberInput::NotANumber:
        return kTextBitTimingRateNotANumber;
    case NumberInput::TooFine:
        return kTextBitTimingRateTooFine;
    case NumberInput::OutOfRange:
        return kTextBitTimingRateOutOfRange;
    }
    return nullptr;
}

const char* PointProblem(NumberInput outcome)
{
    switch (outcome) {
    case NumberInput::Ok:
        return nullptr;
    case NumberInput::NotANumber:
        return kTextBitTimingPointNotANumber;
    case NumberInput::TooFine:
        return kTextBitTimingPointTooFine;
    case NumberInput::OutOfRange:
        return kTextBitTimingPointOutOfRange;
    }
    return nullptr;
}

// The cells must stand in the order of the headings in kTextBitTimingColumns. BRP, TS1 and TS2
// appear as raw field values, so a row with BRP 3 divides the clock by 4.
QStringList RowTexts(const BitTimingCandidate& candidate, const BitTimingTarget& target)
{
    const UserBpsSetup word = candidate.word;
    return {QString::number(BpsBrp(word)),
            QString::number(BpsTs1(word)),
            QString::number(BpsTs2(word)),
            QString::fromStdString(FormatCandidateBitRate(candidate)),
            QString::fromStdString(FormatCandidateRateError(candidate, target)) + QStringLiteral(" %"),
            QString::fromStdString(FormatCandidateSamplingPoint(candidate)) + QStringLiteral(" %")};
}

} // namespace

CBitTimingAssistantDlg::CBitTimingAssistantDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("bitTimingAssistantDialog"));
    setWindowTitle(QtText(kTextBitTimingTitle));
    setModal(true);
    BuildControls();
    // Both fields are still empty here, so this first pass asks for a rate and leaves the Use
    // button disabled.
    OnInputChanged();
}

// The widgets are created without a parent; the layout installed on the dialog takes them over,
// and the dialog then deletes them.
void CBitTimingAssistantDlg::BuildControls()
{
    rate_ = new QLineEdit;
    rate_->setObjectName(QStringLiteral("bitTimingRate"));
    rate_->setPlaceholderText(QtText(kTextBitTimingRateHint));
    point_ = new QLineEdit;
    point_->setObjectName(QStringLiteral("bitTimingSamplingPoint"));
    point_->setPlaceholderText(QtText(kTextBitTimingPointHint));

    auto* form = new QFormLayout;
    form->addRow(QtText(kTextBitTimingRateLabel), rate_);
    form->addRow(QtText(kTextBitTimingPointLabel), point_);

    results_ = new QTreeWidget;
    results_->setObjectName(QStringLiteral("bitTimingResults"));
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setAllColumnsShowFocus(true);
    QStringList columns;
    for (const char* column : kTextBitTimingColumns)
        columns << QtText(column);
    results_->setHeaderLabels(columns);
    results_->header()->setStretchLastSection(false);
    results_->header()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);

    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("bitTimingMessage"));
    message_->setWordWrap(true);

    auto* buttons = new QDialogButtonBox;
    use_ = buttons->addButton(QtText(kTextBitTimingUse), QDialogButtonBox::AcceptRole);
    use_->setObjectName(QStringLiteral("bitTimingUse"));
    use_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QtText(kTextBitTimingCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bitTimingCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(results_, 1);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    // Connected last because OnInputChanged touches the table, the message and the Use button,
    // which must all exist by then.
    connect(rate_, &QLineEdit::textChanged, this, &CBitTimingAssistantDlg::OnInputChanged);
    connect(point_, &QLineEdit::textChanged, this, &CBitTimingAssistantDlg::OnInputChanged);
    connect(results_, &QTreeWidget::currentItemChanged, this, [this] { use_->setEnabled(results_->currentItem()); });
    // Activating a row, by double click or Enter depending on the platform, picks it just as the
    // Use button does.
    connect(results_, &QTreeWidget::itemActivated, this, &CBitTimingAssistantDlg::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &CBitTimingAssistantDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBitTimingAssistantDlg::reject);
    resize(520, 440);
}

// Checks the rate before the point and stops at the first problem, so one message is shown at a
// time. After false the target may be half filled and must not be used.
bool CBitTimingAssistantDlg::ReadTarget(BitTimingTarget& target)
{
    if (rate_->text().trimmed().isEmpty()) {
        ShowProblem(kTextBitTimingEnterRate);
        return false;
    }
    if (const char* problem = RateProblem(ParseBitRate(rate_->text().toStdString(), target.bitRateMilli))) {
        ShowProblem(problem);
        return false;
    }
    // An empty point is no error: the target keeps its default of 75000, which is 75 %.
    if (point_->text().trimmed().isEmpty())
        return true;
    if (const char* problem =
            PointProblem(ParseSamplingPoint(point_->text().toStdString(), target.samplingPointMilli))) {
        ShowProblem(problem);
        return false;
    }
    return true;
}

void CBitTimingAssistantDlg::OnInputChanged()
{
    // Emptied before parsing, so that input which fails to parse leaves neither rows nor words of
    // the previous target behind.
    results_->clear();
    shown_.clear();
    BitTimingTarget target;
    if (ReadTarget(target))
        ShowCandidates(target);
    use_->setEnabled(results_->currentItem() != nullptr);
}

void CBitTimingAssistantDlg::ShowCandidates(const BitTimingTarget& target)
{
    std::vector<BitTimingCandidate> ranked = RankBitTimings(target);
    // Taken before the cut below, because the message states both the number of rows shown and the
    // number of words found.
    const size_t total = ranked.size();
    // The minimum matters: resizing to a larger count would pad the list with default-made
    // candidates.
    ranked.resize(std::min(ranked.size(), size_t{kShownRows}));
    shown_ = std::move(ranked);
    for (const BitTimingCandidate& candidate : shown_) {
        // Passing the table as parent appends the row and gives the table ownership. Rows follow
        // the order of shown_, which accept() relies on.
        auto* item = new QTreeWidgetItem(results_, RowTexts(candidate, target));
        for (int column = 0; column < results_->columnCount(); ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int column = 0; column < results_->columnCount(); ++column)
        results_->resizeColumnToContents(column);
    // The best word comes first, so selecting it lets the user take it straight away with the
    // default button.
    results_->setCurrentItem(results_->topLevelItem(0));
    message_->setText(QtText(kTextBitTimingShownFormat)
                          .arg(shown_.size())
                          .arg(total)
                          .arg(kCanClockHz / 1000000));
}

void CBitTimingAssistantDlg::ShowProblem(const char* text)
{
    message_->setText(QtText(text));
}

// Use and row activation both end here. With no current row the index is -1, and the early return
// keeps the dialog open and chosen_ as it was.
void CBitTimingAssistantDlg::accept()
{
    const int row = results_->indexOfTopLevelItem(results_->currentItem());
    if (row < 0 || row >= static_cast<int>(shown_.size()))
        return;
    chosen_ = shown_[static_cast<size_t>(row)].word;
    QDialog::accept();
}
