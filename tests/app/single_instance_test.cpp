/*
 * Checks what a later start of the program does while another copy holds the lock file in the
 * runtime folder, and after that copy has died. Some tests run the real executable as child
 * processes; others make two CInstanceLock objects in the test process, the first taking the lock
 * and the second finding it. Either way the runtime folder is a temporary one, set in the
 * environment before a lock is made, so a copy the user has running does not interfere.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "app/single_instance.h"
#include "support/gui_test_support.h"

namespace {

// The lock names its owner once written in full; only then can a later copy
// tell that the owner has gone.
bool LockNamesProcess(const QString& lock, qint64 pid)
{
    QFile file(lock);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Three lines each ended by a newline split into four parts, the last one empty. A file with
    // fewer newlines counts as half written, even if its first line already holds the number.
    const QList<QByteArray> lines = file.readAll().split('\n');
    return lines.size() >= 4 && lines[0] == QByteArray::number(pid);
}

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        guitest::Application();
        ASSERT_TRUE(runtime_.isValid() && config_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
        // The children get these variables through environment_; the test process keeps its own,
        // so a test that makes a CInstanceLock itself needs RuntimeFolder too.
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void TearDown() override
    {
        if (first_.state() == QProcess::NotRunning)
            return;
        first_.terminate();
        if (!first_.waitForFinished(5000))
            first_.kill();
        first_.waitForFinished(5000);
    }

    void Start(QProcess& process)
    {
        process.setProcessEnvironment(environment_);
        process.start(QStringLiteral(ORVALEN_EXECUTABLE), {});
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    QTemporaryDir runtime_;
    QTemporaryDir config_;
    QProcessEnvironment environment_;
    QProcess first_;
};

// This process takes the place of a later copy of the program.
class RuntimeFolder {
public:
    // Acts on the whole test process, so declare it before the CInstanceLock that is to use the
    // folder; reverse destruction then restores the old value last.
    explicit RuntimeFolder(const QString& folder) : saved_(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", folder.toLocal8Bit());
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", saved_); }

private:
    QByteArray saved_;
};

TEST_F(SingleInstance, SecondCopyEndsSilentlyAndLeavesTheFirstRunning)
{
    Start(first_);
    const QString lock = QDir(runtime_.path()).filePath(QStringLiteral("Orvalen.lock"));
    ASSERT_TRUE(guitest::WaitUntil([&] { return QFile::exists(lock); }, 10000)) << "the first copy took no lock";

    QProcess second;
    Start(second);
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second copy kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(second.readAllStandardError(), QByteArray());
    EXPECT_EQ(first_.state(), QProcess::Running);
}

// The running program answers a later start once its window is up.
TEST_F(SingleInstance, TheRunningProgramAnswersALaterStart)
{
    Start(first_);
    const QString lock = QDir(runtime_.path()).filePath(QStringLiteral("Orvalen.lock"));
    ASSERT_TRUE(guitest::WaitUntil([&] { return LockNamesProcess(lock, first_.processId()); }, 10000));
    const RuntimeFolder runtime(runtime_.path());

    const CInstanceLock later;
    EXPECT_TRUE(later.AnotherCopyRuns());
    // The lock is taken before the program listens, so the first calls may return false and are
    // repeated for up to ten seconds.
    EXPECT_TRUE(guitest::WaitUntil([&] { return later.AskRunningCopyToRaise(); }, 10000));
}

TEST_F(SingleInstance, ALockLeftByAnEndedCopyDoesNotBlockTheNextStart)
{
    Start(first_);
    const QString lock = QDir(runtime_.path()).filePath(QStringLiteral("Orvalen.lock"));
    ASSERT_TRUE(guitest::WaitUntil([&] { return LockNamesProcess(lock, first_.processId()); }, 10000));
    // kill() gives the program no chance to clean up, unlike the terminate() in TearDown.
    first_.kill();
    first_.waitForFinished(5000);
    ASSERT_TRUE(QFile::exists(lock)) << "a killed copy leaves its lock behind";

    QProcess next;
    Start(next);
    // Still running after 1.5 seconds is the success here: a copy that finds a live owner ends by
    // itself, and waitForFinished would return true.
    EXPECT_FALSE(next.waitForFinished(1500))
        << "the next copy took the stale lock for a live one: exit " << next.exitCode() << " "
        << next.readAllStandardError().toStdString();
    next.kill();
    next.waitForFinished(5000);
}

// Two copies in one process: the later one asks from a thread of its own, as
// it would from its own process, while the running one's loop answers.
struct HiddenWindow {
    const char* name;
    std::function<void(QWidget& window, QWidget& other)> hide;
};

void PrintTo(const HiddenWindow& c, std::ostream* os)
{
    *os << c.name;
}

class RaiseOnLaterStart : public ::testing::TestWithParam<HiddenWindow> {};

TEST_P(RaiseOnLaterStart, BringsTheRunningWindowForward)
{
    guitest::Application();
    QTemporaryDir folder;
    const RuntimeFolder runtime(folder.path());
    QWidget window;
    QWidget other;
    window.show();
    other.show();
    GetParam().hide(window, other);
    // A window that stayed active would satisfy the last check without being raised.
    ASSERT_TRUE(guitest::WaitUntil([&] { return !window.isActiveWindow(); }));

    CInstanceLock running;
    ASSERT_FALSE(running.AnotherCopyRuns());
    running.RaiseOnLaterStart(window);
    const CInstanceLock later;
    ASSERT_TRUE(later.AnotherCopyRuns());
    std::atomic<bool> done = false;
    bool answered = false;
    std::thread asking([&] {
        answered = later.AskRunningCopyToRaise();
        done = true;
    });
    // Waiting runs this thread's event loop, which must answer the request; joining at once would
    // block it. join() then makes the plain bool answered readable here.
    guitest::WaitUntil([&] { return done.load(); }, 10000);
    asking.join();

    EXPECT_TRUE(answered);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(guitest::WaitUntil([&] { return window.isActiveWindow(); }));
}

// The second case leaves the window visible and not minimized, so there the activation check is
// the one that counts.
const HiddenWindow kHiddenWindows[] = {
    {"Minimized", [](QWidget& window, QWidget&) { window.showMinimized(); }},
    {"BehindAnother", [](QWidget&, QWidget& other) { other.activateWindow(); }},
};

// Gives names such as Windows/RaiseOnLaterStart.BringsTheRunningWindowForward/Minimized; they must
// be unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Windows, RaiseOnLaterStart, ::testing::ValuesIn(kHiddenWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock of a copy that is not listening yet: the later one gives up and ends.
TEST(RaiseOnLaterStartNobodyListens, TheLaterCopyIsToldNobodyAnswered)
{
    guitest::Application();
    QTemporaryDir folder;
    const RuntimeFolder runtime(folder.path());
    const CInstanceLock running;
    const CInstanceLock later;
    ASSERT_TRUE(later.AnotherCopyRuns());
    EXPECT_FALSE(later.AskRunningCopyToRaise());
}

} // namespace
