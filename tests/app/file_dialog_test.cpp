#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

#include "support/gui_test_support.h"
#include "support/hang_bound.h"
#include "widgets/file_dialog.h"

// Every file dialog of the program draws its list without reading a file:
// a FIFO without a writer (or a file like /proc/kmsg) never answers a read,
// and the dialog once froze the program for good guessing its type.
namespace {

// Opens the FIFO for writing if the test has not finished by the hang bound,
// which lets a reader stuck in open() go on; the test then fails instead of
// hanging.
class FifoRescue {
public:
    explicit FifoRescue(std::string fifo)
        : fifo_(std::move(fifo)), thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (done_.wait_for(lock, testsupport::HangBound(std::chrono::milliseconds(2000)),
                                 [this] { return finished_; }))
                  return;
              rescued_ = true;
              const int fd = ::open(fifo_.c_str(), O_WRONLY);
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~FifoRescue() { Finish(); }
    void Finish()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    bool Rescued() const { return rescued_; }

private:
    std::string fifo_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

// Qt's own word, in whatever language an earlier test installed.
QString QtWord(const char* word)
{
    return QCoreApplication::translate("QAbstractFileIconProvider", word);
}

QString ExpectedType(const char* word)
{
    const QString type = QtWord(word);
    return type.contains(QLatin1String("%1")) ? type.arg(QStringLiteral("bin")) : type;
}

TEST(FileDialog, DrawsAFolderWithAFifoAndADeviceWithoutReadingThem)
{
    guitest::Application();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string fifo = folder.filePath(QStringLiteral("pipe")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A character device of our own, as /dev/null is (made where we may,
    // else /dev/null itself through a link).
    const std::string device = folder.filePath(QStringLiteral("device")).toStdString();
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
    }
    // Looks like a PNG picture inside; only reading it could say so.
    const std::string picture = folder.filePath(QStringLiteral("picture")).toStdString();
    std::ofstream(picture, std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    const std::string image = folder.filePath(QStringLiteral("app.bin")).toStdString();
    std::ofstream(image, std::ios::binary) << std::string(64, '\xFF');

    FifoRescue rescue(fifo);
    QFileDialog dialog(nullptr, QStringLiteral("test"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    PrepareFileDialog(dialog);
    dialog.show();
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    struct Entry {
        std::string path;
        const char* type;
    };
    for (const Entry& e :
         {Entry{fifo, "File"}, Entry{device, "File"}, Entry{picture, "File"}, Entry{image, "%1 File"}}) {
        // On the window's thread, as typing a path into the dialog asks.
        const QModelIndex index = files->index(QString::fromStdString(e.path));
        ASSERT_TRUE(index.isValid()) << e.path;
        for (int column = 0; column < files->columnCount(); ++column) {
            files->data(index.siblingAtColumn(column), Qt::DisplayRole);
            files->data(index.siblingAtColumn(column), Qt::DecorationRole);
        }
        EXPECT_EQ(files->type(index), ExpectedType(e.type)) << e.path << ": named from its name alone";
    }
    ASSERT_TRUE(guitest::WaitUntil([&] { return files->rowCount(files->index(folder.path())) == 4; }));
    EXPECT_EQ(files->type(files->index(folder.path())), QtWord("Folder"));
    rescue.Finish();
    EXPECT_FALSE(rescue.Rescued()) << "the dialog waited on the FIFO";
    dialog.close();
}

} // namespace
