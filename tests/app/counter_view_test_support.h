#pragma once
#include <QAbstractItemModel>
#include <QPalette>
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

// A dark theme as a user's desktop would set it: light text on dark ground.
inline QPalette DarkPalette()
{
    QPalette dark;
    const QColor window(45, 45, 48), base(30, 30, 30), text(235, 235, 235);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        dark.setColor(group, QPalette::ToolTipBase, QColor(60, 60, 60));
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::Light, QColor(110, 110, 110));
        dark.setColor(group, QPalette::Midlight, QColor(80, 80, 80));
        dark.setColor(group, QPalette::Mid, QColor(64, 64, 64));
        dark.setColor(group, QPalette::Dark, QColor(20, 20, 20));
        dark.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
    }
    return dark;
}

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
