#include "app/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "res/texts_app.h"
#include "widgets/ui_text.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A running copy answers at once from its event loop; a copy that does not
// is left alone and the new one ends as before.
constexpr int kRaiseAnswerMs = 2000;

QString InstanceFileBase()
{
    const QString name = PlainText(kAppName);
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QLatin1Char('/') + name;
    return QDir::tempPath() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::getuid());
#else
    // The temporary folder is the user's own here.
    return QDir::tempPath() + QLatin1Char('/') + name;
#endif
}

} // namespace

QString InstanceLockPath()
{
    return InstanceFileBase() + QStringLiteral(".lock");
}

QString InstanceSocketPath()
{
#ifdef Q_OS_UNIX
    return InstanceFileBase() + QStringLiteral(".socket");
#else
    // Windows names pipes, not files; the user's name keeps users apart.
    return PlainText(kAppName) + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#endif
}

void RaiseWindow(QWidget& window)
{
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

CInstanceLock::CInstanceLock() : lock_(InstanceLockPath())
{
    // A running copy keeps its lock however long it runs; only a dead
    // owner's lock may be taken over.
    lock_.setStaleLockTime(0);
    if (!lock_.tryLock(0))
        anotherCopy_ = lock_.error() == QLockFile::LockFailedError;
}

CInstanceLock::~CInstanceLock() = default;

void CInstanceLock::RaiseOnLaterStart(QWidget& window)
{
    server_ = std::make_unique<QLocalServer>();
    // Holding the lock, this copy is the only one that may listen; a socket
    // file still there was left by a copy that was killed.
    QLocalServer::removeServer(InstanceSocketPath());
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(InstanceSocketPath()))
        return;
    QLocalServer* server = server_.get();
    QObject::connect(server, &QLocalServer::newConnection, &window, [server, &window] {
        while (QLocalSocket* caller = server->nextPendingConnection()) {
            caller->write("raised\n");
            caller->flush();
            caller->disconnectFromServer();
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        }
        RaiseWindow(window);
    });
}

bool CInstanceLock::AskRunningCopyToRaise() const
{
#ifdef Q_OS_WIN
    // Windows lets only the program the user just started take the
    // foreground; this copy hands that right on, or the running one could
    // only flash its task bar button.
    AllowSetForegroundWindow(ASFW_ANY);
#endif
    QLocalSocket socket;
    socket.connectToServer(InstanceSocketPath());
    if (!socket.waitForConnected(kRaiseAnswerMs))
        return false;
    return socket.waitForReadyRead(kRaiseAnswerMs) && socket.readLine().startsWith("raised");
}
