#pragma once
#include <QString>
#include <optional>
#include <QWidget>

#include "monitor/counter_history.h"
#include "monitor/counter_log.h"
#include "monitor/link_device.h"
#include "monitor/polling_observer.h"

class CounterPlot;
class CounterTableModel;
class QLabel;
class QPushButton;
class QTableView;

// The counter view: a window of its own beside the main window that follows
// the main window's polling (it sends nothing itself): the 24 counters with
// their deltas, rates, latched errors and wraps, a plot of the ticked ones,
// and a CSV log of every poll. Hidden, it still keeps the history and the
// log, and draws nothing.
class CCounterView : public QWidget, public PollingObserver {
    Q_OBJECT
public:
    explicit CCounterView(QWidget* parent);
    ~CCounterView() override;

    void OnPollingStarted() override;
    void OnPollAnswered(const PollTime& at, const StatusCounters& counters) override;
    void OnPollFailed(const PollTime& at, PollStatus status) override;
    void OnPollingStopped(PollingStop reason) override;

    // The link reaches `device` from now on. Another device than the one
    // the history holds starts a new history and ends a running log, whose
    // last row says why; Close and Open to the same device go on.
    void FollowDevice(const LinkDevice& device);
    // The repeater cleared its counters (a CAN reset) at `at`.
    void OnCountersCleared(const PollTime& at);

    void OnResetDeltas();
    void OnToggleLog();

    void OnSaveImage();

    const CounterHistory& History() const { return history_; }
    bool Logging() const { return log_.Active(); }
    // The file being logged to, as shown; empty when none.
    QString LogPath() const { return log_.Active() ? logPath_ : QString(); }

    void setVisible(bool visible) override;

signals:
    // The log started or stopped, or the view was shown or hidden.
    void LogShownChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeControls();
    QTableView* MakeTable();
    // Opens where it was last, or at a size that suits the screen; inside
    // the screen's available area either way.
    void PlaceOnScreen();
    void KeepPlace();
    void ShowPollingState(const QString& text);
    void ShowLogState();
    void Redraw();
    void RedrawPlotAtMostOnceASecond();
    void UpdatePlotSelection();

    void StartLog();
    void StopLog();
    void EndLogForOtherDevice();
    void WriteLog(const CounterRow& row);
    void TellLogFailed();

    CounterHistory history_;
    CounterLog log_;
    QString logPath_;
    std::optional<LinkDevice> device_;
    CounterHistory::Clock::time_point plottedAt_{};

    CounterTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    CounterPlot* plot_ = nullptr;
    QLabel* pollingState_ = nullptr;
    QLabel* logState_ = nullptr;
    QPushButton* resetDeltas_ = nullptr;
    QPushButton* logButton_ = nullptr;
    QPushButton* saveImage_ = nullptr;
    bool placed_ = false;
};
