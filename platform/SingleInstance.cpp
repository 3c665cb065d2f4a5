#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace platform {

namespace {

constexpr char kActivateRequest[] = "activate\n";
constexpr char kActivatedAnswer[] = "ok\n";

QString RuntimeDirectory() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return dir;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name)
    : basePath_(RuntimeDirectory() + QLatin1Char('/') + name), lock_(LockPath()) {
    // The lock lives as long as the program: only a dead owner makes it stale, never its age.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::LockPath() const {
    return basePath_ + QStringLiteral(".lock");
}

QString SingleInstance::ServerPath() const {
    return basePath_ + QStringLiteral(".socket");
}

bool SingleInstance::TryBecomeFirst(std::function<void()> onActivate) {
    if (!lock_.tryLock(0)) {
        return false;
    }
    onActivate_ = std::move(onActivate);
    // Holding the lock makes any socket file left at this path a leftover of a crashed run.
    QLocalServer::removeServer(ServerPath());
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [this] { ServeConnection(); });
    // Without the server a second start cannot reach us and ends silently; we still run.
    server_->listen(ServerPath());
    return true;
}

void SingleInstance::ServeConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            if (socket->readLine() == kActivateRequest && onActivate_) {
                onActivate_();
            }
            socket->write(kActivatedAnswer);
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::ActivatePreviousInstance(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(ServerPath());
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kActivateRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    return socket.readLine() == kActivatedAnswer;
}

}  // namespace platform
