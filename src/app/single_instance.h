#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

class QLocalServer;
class QWidget;

// One copy of the program per user: a lock file in the user's runtime folder
// (or the temporary folder, with the user in the name). The lock is held
// until the process ends. Beside it the running copy listens on a local
// socket, so a later start can bring its window forward instead of ending
// unseen.
class CInstanceLock {
public:
    CInstanceLock();
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Only a lock held by a live copy counts; a lock that cannot be made at
    // all lets this copy run.
    bool AnotherCopyRuns() const { return anotherCopy_; }

    // The copy holding the lock: from now on a later start raises `window`.
    void RaiseOnLaterStart(QWidget& window);
    // A later copy: asks the running one to raise its window; false when
    // nobody answered (the running copy is still starting, or is stuck).
    bool AskRunningCopyToRaise() const;

private:
    QLockFile lock_;
    bool anotherCopy_ = false;
    std::unique_ptr<QLocalServer> server_;
};

QString InstanceLockPath();
// The local socket beside the lock file.
QString InstanceSocketPath();
// Brings a window forward: restored from the task bar, on top, active.
void RaiseWindow(QWidget& window);
