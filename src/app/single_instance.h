#pragma once
#include <QLockFile>
#include <QString>

// One copy of the program per user: a lock file in the user's runtime folder
// (or the temporary folder, with the user in the name). The lock is held
// until the process ends.
class CInstanceLock {
public:
    CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Only a lock held by a live copy counts; a lock that cannot be made at
    // all lets this copy run.
    bool AnotherCopyRuns() const { return anotherCopy_; }

private:
    QLockFile lock_;
    bool anotherCopy_ = false;
};

QString InstanceLockPath();
