#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/gui_test_support.h"

namespace {

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        guitest::Application();
        ASSERT_TRUE(runtime_.isValid() && config_.isValid());
        environment_ = QProcessEnvironment::systemEnvironment();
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

// The lock names its owner once written in full; only then can a later copy
// tell that the owner has gone.
bool LockNamesProcess(const QString& lock, qint64 pid)
{
    QFile file(lock);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    return lines.size() >= 4 && lines[0] == QByteArray::number(pid);
}

TEST_F(SingleInstance, ALockLeftByAnEndedCopyDoesNotBlockTheNextStart)
{
    Start(first_);
    const QString lock = QDir(runtime_.path()).filePath(QStringLiteral("Orvalen.lock"));
    ASSERT_TRUE(guitest::WaitUntil([&] { return LockNamesProcess(lock, first_.processId()); }, 10000));
    first_.kill();
    first_.waitForFinished(5000);
    ASSERT_TRUE(QFile::exists(lock)) << "a killed copy leaves its lock behind";

    QProcess next;
    Start(next);
    EXPECT_FALSE(next.waitForFinished(1500))
        << "the next copy took the stale lock for a live one: exit " << next.exitCode() << " "
        << next.readAllStandardError().toStdString();
    next.kill();
    next.waitForFinished(5000);
}

} // namespace
