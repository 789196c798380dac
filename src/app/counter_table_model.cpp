/*
 * Keeps a text and colour cache between a counter history and the table view. Refresh reads the
 * history, compares the results with shown_ and latchedShown_, stores the differences and emits
 * dataChanged for them; data answers the view from that cache, so painting computes no rates.
 * Ticks come the other way: setData puts them in plotted_ and emits PlotSelectionChanged, and
 * Refresh leaves them alone. Until the first Refresh the cells beside the labels are empty.
 */
#include "app/counter_table_model.h"

#include "monitor/counter_row.h"
#include "res/dialogs_main.h"
#include "res/texts_counter_view.h"
#include "widgets/contrast.h"
#include "widgets/ui_text.h"

namespace {

QString RateText(const std::optional<double>& rate)
{
    // A missing rate gets a text of its own, so it can't be mistaken for a measured rate of zero.
    return rate ? QtText(FormatRate(*rate)) : QtText(kTextNoRateYet);
}

} // namespace

const QColor CounterTableModel::kLatchedBackground(255, 196, 0);

CounterTableModel::CounterTableModel(const CounterHistory& history, QObject* parent)
    : QAbstractTableModel(parent), history_(history)
{
    // headerData indexes the header texts by column, so a column added to the enum without its
    // text must fail here, at compile time.
    static_assert(std::size(kTextCounterColumns) == ColumnCount);
    for (int row = 0; row < kCounterFieldCount; ++row) {
        labels_ << QtText(res::CounterLabelText(row));
        shown_[row][Label] = labels_[row];
    }
}

int CounterTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means the view asks for the children of a cell; a flat table has none, and
    // any other answer would make it a tree.
    return parent.isValid() ? 0 : kCounterFieldCount;
}

int CounterTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CounterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    return QtText(kTextCounterColumns[section]);
}

Qt::ItemFlags CounterTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Label)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant CounterTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return shown_[row][index.column()];
    case Qt::CheckStateRole:
        if (index.column() == Label)
            return Plotted(row) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        // Tested by row alone, so a latched counter is coloured across all its columns.
        if (latchedShown_.test(static_cast<size_t>(row)))
            return kLatchedBackground;
        return {};
    case Qt::ForegroundRole:
        // The palette's text is white in a dark theme: unreadable on amber.
        if (latchedShown_.test(static_cast<size_t>(row)))
            return TextColourOn(kLatchedBackground);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() != Label && index.column() != State)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool CounterTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Label || role != Qt::CheckStateRole)
        return false;
    // The view hands over a Qt::CheckState as a number; only Checked sets the bit, and anything
    // else clears it.
    plotted_.set(static_cast<size_t>(index.row()), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit PlotSelectionChanged();
    return true;
}

void CounterTableModel::Refresh()
{
    // Both sets of rates are taken once per refresh and shared by all rows, not worked out again
    // for each cell.
    const CounterHistory::Rates perSecond = history_.AllRates(std::chrono::seconds(1));
    const CounterHistory::Rates perMinute = history_.AllRates(std::chrono::minutes(1));
    for (int row = 0; row < kCounterFieldCount; ++row) {
        const bool latched = history_.Latched(row);
        // A change of latch touches the colours of the whole row but not its texts, so it gets one
        // signal over all columns; the text loop below reports its cells by itself.
        if (latched != latchedShown_.test(static_cast<size_t>(row))) {
            latchedShown_.set(static_cast<size_t>(row), latched);
            emit dataChanged(index(row, Label), index(row, ColumnCount - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
        }
        // Starts after Label, whose texts the constructor set for good.
        for (int column = Value; column < ColumnCount; ++column) {
            QString text = CellText(row, column, perSecond, perMinute);
            // With a value going from 41 to 42 and an unchanged state, the value cell is signalled
            // and the state cell is skipped.
            if (text == shown_[row][column])
                continue;
            shown_[row][column] = std::move(text);
            emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
        }
    }
}

QString CounterTableModel::CellText(int row, int column, const CounterHistory::Rates& perSecond,
                                    const CounterHistory::Rates& perMinute) const
{
    switch (column) {
    case Label:
        return labels_[row];
    case Value:
        // Before the first values the cell stays blank: a 0 would look like a counter that was
        // read.
        return history_.HasValues() ? QtText(FormatCounter(history_.Value(row))) : QString();
    case Delta:
        return history_.HasValues() ? QString::number(history_.Delta(row)) : QString();
    case RateSecond:
        return RateText(perSecond[row]);
    case RateMinute:
        return RateText(perMinute[row]);
    case State:
        return StateText(row);
    default:
        return {};
    }
}

QString CounterTableModel::StateText(int row) const
{
    QStringList marks;
    if (history_.Latched(row))
        marks << QtText(kTextLatchedMarker);
    if (history_.Wraps(row) > 0)
        marks << QtText(kTextWrapMarkerFormat).arg(history_.Wraps(row));
    if (history_.Restarts(row) > 0)
        marks << QtText(kTextRestartMarkerFormat).arg(history_.Restarts(row));
    // One mark stands alone, several are separated by commas, and a row without marks gives an
    // empty text.
    return marks.join(QStringLiteral(", "));
}
