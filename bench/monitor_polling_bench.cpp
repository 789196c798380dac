// What status monitoring costs and how steady it runs: the main window polls
// orvalen-sim, answering at wire speed (115200 bit/s) in a process of its own,
// for a while (60 s unless given in seconds as the first argument). Reports
// the CPU time of this process (the whole desktop program, drawing on the
// offscreen platform included) and the achieved polling period, taken both at
// the timer event that starts a step and at the field that shows its answer.
//
//   monitor_polling_bench [seconds]          the main window alone (goal < 1 %)
//   monitor_polling_bench [seconds] --view   with the counter view open, four
//                                            counters plotted and the log on
//                                            (goal < 2 %)
//   ... --view --week                        then a week of synthetic answers
//                                            fed to the view, to show that its
//                                            memory stays put
//   monitor_polling_bench [seconds] --traffic
//                                            with the line traffic view open,
//                                            every frame shown (goal < 2 %)
//   ... --traffic --full                     the view first takes in three
//                                            full-size updates' frames (past
//                                            its bound of two): the time and
//                                            memory that costs, then the
//                                            polling runs with frames left out
//                                            at every refresh
//
// Under valgrind --tool=callgrind only the polling is counted.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <string>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "app/counter_view.h"
#include "app/main_dlg.h"
#include "app/traffic_view.h"
#include "link/flash_commands.h"
#include "link/port_discovery.h"
#include "res/dialogs_main.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPeriodMs = 200.0;
constexpr double kPeriodTolerance = 0.10;
constexpr double kWindowCpuGoalPercent = 1.0;
constexpr double kViewCpuGoalPercent = 2.0;
// CAN0 and CAN1 transmissions and receptions: the counters that move.
constexpr int kPlottedCounters[] = {0, 1, 12, 13};
constexpr uint64_t kWeekOfAnswers = 7ull * 24 * 3600 * 5;

// Resident memory of this process in KiB, from /proc.
long ResidentKiB()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    }
    std::fclose(status);
    return kib;
}

// The counter view as a user would leave it for the night: open, four
// counters plotted, every poll logged to `logPath`.
bool OpenCounterView(COrvalenDlg& window, const QString& logPath)
{
    SetSaveFileHook([logPath](QWidget*, const SaveFileRequest&) { return logPath; });
    window.OnCounterView();
    CCounterView* view = window.CounterView();
    QAbstractItemModel* model = view->findChild<QTableView*>(QStringLiteral("counterTable"))->model();
    for (int row : kPlottedCounters)
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    view->findChild<QAbstractButton*>(QStringLiteral("logButton"))->click();
    return view->Logging();
}

// A week of answers at five a second, fed straight to the view with the log
// off: what it holds afterwards is what a week of polling leaves.
void FeedAWeek(CCounterView& view)
{
    if (view.Logging())
        view.OnToggleLog();
    const long before = ResidentKiB();
    const auto start = std::chrono::steady_clock::now();
    StatusCounters counters{};
    PollTime at = PollTime::Now();
    for (uint64_t i = 0; i < kWeekOfAnswers; ++i) {
        at.steady += std::chrono::milliseconds(200);
        at.wall += std::chrono::milliseconds(200);
        counters.can0[0] += 7;
        counters.can0[1] += 5;
        counters.can1[0] += 5;
        counters.can1[1] += 7;
        view.OnPollAnswered(at, counters);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("a week of answers (%llu) fed to the view in %.1f s: resident memory %ld KiB before, %ld KiB after; "
                "the history holds %zu bytes\n",
                static_cast<unsigned long long>(kWeekOfAnswers), took, before, ResidentKiB(),
                view.History().BytesHeld());
}

struct CpuTime {
    double user = 0, system = 0;
    double Total() const { return user + system; }
    CpuTime operator-(const CpuTime& other) const { return {user - other.user, system - other.system}; }
};

CpuTime CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

double MsBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct PeriodFigures {
    size_t count = 0;
    double median = 0, min = 0, max = 0, worstDeviation = 0;
    size_t outside = 0; // periods off by more than the tolerance
};

PeriodFigures Periods(const std::vector<Clock::time_point>& stamps)
{
    std::vector<double> periods;
    for (size_t i = 1; i < stamps.size(); ++i)
        periods.push_back(MsBetween(stamps[i - 1], stamps[i]));
    PeriodFigures f;
    if (periods.empty())
        return f;
    f.count = periods.size();
    for (double p : periods) {
        const double deviation = std::abs(p - kPeriodMs);
        f.worstDeviation = std::max(f.worstDeviation, deviation);
        f.outside += deviation > kPeriodMs * kPeriodTolerance ? 1 : 0;
    }
    std::sort(periods.begin(), periods.end());
    f.median = periods[periods.size() / 2];
    f.min = periods.front();
    f.max = periods.back();
    return f;
}

void PrintPeriods(const char* what, const PeriodFigures& f)
{
    std::printf("%-22s %4zu periods  median %6.1f ms  min %6.1f  max %6.1f  worst off %5.1f ms (%4.1f %%)  "
                "outside +-10 %%: %zu\n",
                what, f.count, f.median, f.min, f.max, f.worstDeviation, 100.0 * f.worstDeviation / kPeriodMs,
                f.outside);
}

// Counts the paints of the counter view's plot, to show the run drew it.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Time stamps of the polling timer's events, i.e. of the polling steps.
class StepWatch : public QObject {
public:
    std::vector<Clock::time_point> stamps;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            stamps.push_back(Clock::now());
        return QObject::eventFilter(watched, event);
    }
};

bool StartSimulator(QProcess& sim, std::string& port)
{
    // ORVALEN_SIM in the environment names another simulator binary.
    sim.start(qEnvironmentVariable("ORVALEN_SIM", QStringLiteral(ORVALEN_SIM)), {QStringLiteral("--pace"), QStringLiteral("115200"),
                                            QStringLiteral("--no-publish")});
    if (!sim.waitForStarted(5000))
        return false;
    while (!sim.canReadLine()) {
        if (!sim.waitForReadyRead(5000))
            return false;
    }
    port = sim.readLine().trimmed().toStdString();
    return !port.empty();
}

} // namespace

// The frames of one full-size update (a 239616-byte image) as the recorder
// sees them: the hand-over and preparation, then per 1024-byte block its 32
// packets and the block write, each answered, then the finish.
size_t RecordFullUpdate(FrameRecorder& recorder)
{
    size_t frames = 0;
    const auto exchange = [&](std::vector<uint8_t> request, std::vector<uint8_t> answer) {
        recorder.Sent(request);
        recorder.Received(answer, CommandResult::Ok);
        frames += 2;
    };
    exchange({0x01, 0x2B, 0x40, 0x3F}, {0x01, 0x2B, 0x02, 0x05, 0xC1, 0xA1, 0xA4, 0x5D});
    exchange({0x01, 0x15, 0x10, 0x00, 0x00}, {0x01, 0x15, 0x10, 0x00, 0x00, 0x00});
    exchange({0x01, 0x2B, 0x40, 0x3F}, {0x01, 0x2B, 0x01, 0x00, 0xC1, 0xB1, 0x00, 0x00});
    exchange({0x01, 0x15, 0x20, 0x00, 0x00}, {0x01, 0x15, 0x20, 0x00, 0x00, 0x00});
    exchange({0x01, 0x15, 0x30, 0x00, 0x03, 0xA8, 0x00, 0x00, 0x00}, {0x01, 0x15, 0x30, 0x00, 0x00, 0x00});
    std::vector<uint8_t> packet(6 + kFlashPacketSize + 2, 0x5A);
    packet[0] = 0x01;
    packet[1] = 0x15;
    packet[2] = 0x40;
    for (uint32_t block = 0; block < kImageLengthMax / kFlashBlockSize; ++block) {
        for (int index = 0; index < kFlashBlockSize / kFlashPacketSize; ++index) {
            packet[3] = static_cast<uint8_t>(index);
            exchange(packet, {0x01, 0x15, 0x40, 0x00, 0x00, 0x00});
        }
        exchange({0x01, 0x15, 0x50, 0x08, 0x00, 0x40, 0x00, 0x12, 0x34, 0x00, 0x00},
                 {0x01, 0x15, 0x50, 0x00, 0x00, 0x00});
    }
    exchange({0x01, 0x15, 0xF0, 0x00, 0x03, 0xA8, 0x00, 0x12, 0x34, 0x00, 0x00}, {0x01, 0x15, 0xF0, 0x00, 0x00, 0x00});
    return frames;
}

// Three full-size updates into the open traffic view, one more than it
// keeps, then what it took to show them and what the program holds.
void FillTrafficView(CTrafficView& traffic)
{
    auto* lines = traffic.findChild<QPlainTextEdit*>(QStringLiteral("trafficLines"));
    const long residentBefore = ResidentKiB();
    size_t frames = 0;
    for (int update = 0; update < 3; ++update)
        frames += RecordFullUpdate(traffic.Recorder());
    const CpuTime cpuBefore = CpuSeconds();
    const auto wallBefore = Clock::now();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (lines->blockCount() >= static_cast<int>(traffic.Recorder().Size()))
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    const CpuTime cpu = CpuSeconds() - cpuBefore;
    std::printf("three full-size updates recorded: %zu frames, %zu kept, %llu left out\n", frames,
                traffic.Recorder().Size(), static_cast<unsigned long long>(traffic.Recorder().LeftOut()));
    std::printf("the view took them in within %.0f ms, %.3f s of CPU (user %.3f, system %.3f)\n",
                MsBetween(wallBefore, Clock::now()), cpu.Total(), cpu.user, cpu.system);
    std::printf("recorder holds %zu KiB (%zu bytes a frame); resident memory %ld KiB before, %ld KiB after (+%ld)\n",
                traffic.Recorder().BytesHeld() / 1024, sizeof(RecordedFrame), residentBefore, ResidentKiB(),
                ResidentKiB() - residentBefore);
}

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const auto flag = [&](const char* name) {
        for (int i = 2; i < argc; ++i) {
            if (std::string(argv[i]) == name)
                return true;
        }
        return false;
    };
    const bool withView = flag("--view");
    const bool week = withView && flag("--week");
    const bool withTraffic = flag("--traffic");
    const double cpuGoalPercent = withView || withTraffic ? kViewCpuGoalPercent : kWindowCpuGoalPercent;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window saves its settings when it goes; keep the user's profile out of it.
    QTemporaryDir profile;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profile.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, profile.path());
    int boxes = 0;
    SetMessageBoxHook([&](QWidget*, const QString& text, MessageIcon, const QString&) {
        ++boxes;
        std::fprintf(stderr, "message box: %s\n", text.toStdString().c_str());
    });

    QProcess sim;
    std::string port;
    if (!StartSimulator(sim, port)) {
        std::fprintf(stderr, "could not start %s\n", ORVALEN_SIM);
        return 1;
    }
    g_portNames = {port};
    g_portCount = 1;

    int status = 0;
    {
        COrvalenDlg window;
        window.show();
        QCoreApplication::processEvents();
        window.Control<QAbstractButton>(res::idc::Open)->click();
        if (!window.PortOpen()) {
            std::fprintf(stderr, "Open did not keep the link to %s\n", port.c_str());
            return 1;
        }
        const QString logPath = profile.filePath(QStringLiteral("counters.csv"));
        if (withView && !OpenCounterView(window, logPath)) {
            std::fprintf(stderr, "the counter view could not log to %s\n", logPath.toStdString().c_str());
            return 1;
        }

        if (withTraffic)
            window.OnTrafficView();
        if (withTraffic && flag("--full"))
            FillTrafficView(*window.TrafficView());

        std::vector<Clock::time_point> shown;
        QObject::connect(window.Control<QLineEdit>(res::idc::Can0CounterFirst), &QLineEdit::textChanged, &window,
                         [&](const QString& text) {
                             if (!text.isEmpty())
                                 shown.push_back(Clock::now());
                         });
        StepWatch steps;
        PaintCount plotPaints;
        if (withView)
            window.CounterView()->findChild<QWidget*>(QStringLiteral("counterPlot"))->installEventFilter(&plotPaints);
        auto* pollTimer = window.findChild<QTimer*>(QStringLiteral("monitorTimer"));
        if (!pollTimer) {
            std::fprintf(stderr, "the window has no polling timer named monitorTimer\n");
            return 1;
        }
        pollTimer->installEventFilter(&steps);

        const CpuTime cpuBefore = CpuSeconds();
        const auto wallBefore = Clock::now();
        // Under callgrind only the polling is counted, not the start-up.
        CALLGRIND_ZERO_STATS;
        window.Control<QAbstractButton>(res::idc::Monitor)->click();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        CALLGRIND_DUMP_STATS_AT("polling");
        const CpuTime cpu = CpuSeconds() - cpuBefore;
        const double wall = MsBetween(wallBefore, Clock::now()) / 1000.0;
        const bool stillPolling = window.Monitoring();
        window.Control<QAbstractButton>(res::idc::Monitor)->click();
        pollTimer->removeEventFilter(&steps);

        const double cpuPercent = 100.0 * cpu.Total() / wall;
        const PeriodFigures stepFigures = Periods(steps.stamps);
        const PeriodFigures shownFigures = Periods(shown);
        std::printf("monitoring %.1f s against orvalen-sim at 115200 bit/s, %s%s\n", wall,
                    withView ? "counter view open, 4 counters plotted, log on" : "main window",
                    withTraffic ? ", line traffic view open" : "");
        std::printf("CPU time of the program: %.3f s (user %.3f, system %.3f) = %.2f %% of one core (goal < %.0f %%)\n",
                    cpu.Total(), cpu.user, cpu.system, cpuPercent, cpuGoalPercent);
        PrintPeriods("polling step (timer):", stepFigures);
        PrintPeriods("answer shown (field):", shownFigures);

        const bool periodOk = stepFigures.count > 0 &&
                              std::abs(stepFigures.median - kPeriodMs) <= kPeriodMs * kPeriodTolerance &&
                              stepFigures.worstDeviation <= kPeriodMs * kPeriodTolerance;
        const bool cpuOk = cpuPercent < cpuGoalPercent;
        std::printf("period goal (200 ms +-10 %%): %s   CPU goal: %s\n", periodOk ? "met" : "MISSED",
                    cpuOk ? "met" : "MISSED");
        if (!stillPolling || boxes > 0) {
            std::fprintf(stderr, "polling stopped during the run%s\n",
                         sim.state() == QProcess::NotRunning
                             ? (sim.exitStatus() == QProcess::CrashExit ? ": the simulator was killed"
                                                                         : ": the simulator ended")
                             : "");
            status = 1;
        }
        if (withTraffic) {
            CTrafficView& traffic = *window.TrafficView();
            std::printf("the traffic view shows %d lines, its recorder holds %zu frames (at most %zu)\n",
                        traffic.findChild<QPlainTextEdit*>(QStringLiteral("trafficLines"))->blockCount(),
                        traffic.Recorder().Size(), traffic.Recorder().Capacity());
            std::printf("resident memory after the run: %ld KiB\n", ResidentKiB());
        }
        if (withView) {
            std::printf("the plot drew %d times (once a second: %d)\n", plotPaints.paints, seconds);
            std::printf("resident memory after the run: %ld KiB\n", ResidentKiB());
            if (week)
                FeedAWeek(*window.CounterView());
        }
    }
    sim.terminate();
    sim.waitForFinished(3000);
    return status;
}
