#pragma once
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/frame_recorder.h"

class CSerialPort;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The line traffic view: every frame the main window's port sends and
// receives, with its time since Open, direction, command, judgement and
// bytes. It records only while it is open (the port's observer is set on
// show and unset on close), so a closed view costs the link nothing. It keeps
// what its FrameRecorder keeps: the first frames and the newest, with one
// line for those left out between them. Pause freezes the lines
// shown while recording goes on, so nothing is missed when it resumes, and
// "Save as trace…" writes every frame kept, in the format of orvalenctl
// --trace.
class CTrafficView : public QWidget {
    Q_OBJECT
public:
    // Lines reach the view this often while it is visible; the worker that
    // records them never waits on the window. Each refresh that adds lines
    // repaints the scrolled text, which costs about as much as a poll: at
    // 150 ms the view took the window past 2 % of a core at 5 Hz polling, at
    // 500 ms it stays near 1.5 % (bench/monitor_polling_bench --traffic).
    static constexpr int kRefreshMs = 500;

    CTrafficView(QWidget* parent, CSerialPort& port);
    ~CTrafficView() override;

    // The link to `port` opened at `at`: later frames count their time from it.
    void OnLinkOpened(const std::string& port, std::chrono::steady_clock::time_point at);
    void OnPause();
    void OnClear();
    void OnSaveTrace();

    bool Recording() const;
    bool Paused() const { return paused_; }
    FrameRecorder& Recorder() { return recorder_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* MakeButtons();
    void PlaceOnScreen();
    // Appends the frames recorded since the last refresh.
    void Refresh();
    // The line of `frame`, after the line of a later Open when it starts one;
    // `head`: among the first frames, which stay.
    void AppendLines(const RecordedFrame& frame, bool head, QString& text);
    // The lines past the first frames shrink to the newest the recorder
    // keeps, under one line that counts what is left out.
    void TrimToRecorder();
    void SetColumnStops();
    void ShowState();

    FrameRecorder recorder_;
    CSerialPort& port_;
    QTimer refresh_;
    uint64_t shownUpTo_ = 0;           // the number of the next frame to show
    std::vector<RecordedFrame> taken_; // reused by every refresh
    std::optional<RecordedFrame> lastShown_;
    int headLines_ = 0;         // lines of the first frames, which stay
    int tailLines_ = 0;         // lines after them (and after the left-out line)
    bool leftOutShown_ = false; // the left-out line stands after the head's lines
    bool paused_ = false;
    bool placed_ = false;

    QLabel* state_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* save_ = nullptr;
};
