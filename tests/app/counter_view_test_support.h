#pragma once
#include <QAbstractItemModel>
#include <QString>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "app/counter_table_model.h"
#include "app/counter_view.h"
#include "support/gui_test_support.h"
#include "widgets/file_dialog.h"

namespace countertest {

inline constexpr uint8_t kStatusFunction = 0x04;
// Rows of the counters the tests watch.
inline constexpr int kCan0TxComplete = 0;
inline constexpr int kCan0RxComplete = 1;
inline constexpr int kCan0BusOff = 2;
inline constexpr int kCan1TxComplete = 12;
inline constexpr int kCan1RxComplete = 13;

// Answers the counter view's file dialog with a path of the test's choosing
// and keeps every request it was asked.
class SaveFileRecorder {
public:
    SaveFileRecorder()
    {
        SetSaveFileHook([this](QWidget*, const SaveFileRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    ~SaveFileRecorder() { SetSaveFileHook({}); }
    SaveFileRecorder(const SaveFileRecorder&) = delete;
    SaveFileRecorder& operator=(const SaveFileRecorder&) = delete;

    QString answer;
    std::vector<SaveFileRequest> requests;
};

// Lines of a text file, without their line ends; a last line without its
// end is kept too.
std::vector<QString> FileLines(const QString& path);

// The main window with its counter view, polling the virtual repeater.
class CounterViewTest : public guitest::MainWindowTest {
protected:
    CCounterView& View();
    QTableView* Table();
    QString Cell(int row, int column);
    QVariant CellData(int row, int column, int role);

    void StartPolling();
    void StopPolling();
    // Waits until the view holds `count` good answers since the last reset.
    bool WaitForAnswers(uint64_t count, int timeoutMs = 5000);
    uint64_t Answers() { return View().History().Polls(PollStatus::Ok); }
    void InjectStatusFault(sim::FaultKind kind, uint32_t skip, uint32_t count);
    void ChangeDeviceCounters(const std::function<void(StatusCounters&)>& change);

    QTemporaryDir folder_;
    SaveFileRecorder files_;
};

} // namespace countertest
