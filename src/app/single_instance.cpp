#include "single_instance.h"

#include <QDir>
#include <QFileInfo>

#include "texts_app.h"
#include "ui_text.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString InstanceLockPath()
{
    const QString name = PlainText(kAppName);
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QLatin1Char('/') + name + QStringLiteral(".lock");
    return QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::getuid()) +
           QStringLiteral(".lock");
#else
    // The temporary folder is the user's own here.
    return QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".lock");
#endif
}

CInstanceLock::CInstanceLock() : lock_(InstanceLockPath())
{
    // A running copy keeps its lock however long it runs; only a dead
    // owner's lock may be taken over.
    lock_.setStaleLockTime(0);
    if (!lock_.tryLock(0))
        anotherCopy_ = lock_.error() == QLockFile::LockFailedError;
}
