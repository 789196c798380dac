#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <array>
#include <bitset>

#include "monitor/counter_history.h"

// The 24 counters of a CounterHistory as rows, in the main window's order:
// label (ticked for the plot), value, delta, rate over the last second and
// over the last minute, and the latch and wrap markers. Refresh takes the
// history's newest state and tells the view only the cells that changed, so
// five answers a second repaint the few counters that move, not the table.
class CounterTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Label, Value, Delta, RateSecond, RateMinute, State, ColumnCount };

    // The warning colour of a latched error counter's row.
    static const QColor kLatchedBackground;

    explicit CounterTableModel(const CounterHistory& history, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void Refresh();
    bool Plotted(int row) const { return plotted_.test(static_cast<size_t>(row)); }

signals:
    void PlotSelectionChanged();

private:
    QString CellText(int row, int column, const CounterHistory::Rates& perSecond,
                     const CounterHistory::Rates& perMinute) const;
    QString StateText(int row) const;

    const CounterHistory& history_;
    QStringList labels_;
    // What the cells show, as of the last Refresh.
    std::array<std::array<QString, ColumnCount>, kCounterFieldCount> shown_;
    std::bitset<kCounterFieldCount> latchedShown_;
    std::bitset<kCounterFieldCount> plotted_;
};
