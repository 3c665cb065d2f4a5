#include "platform/SingleInstance.h"

#include "platform/ActivationChannel.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// A real folder (no link) of the effective user that nobody else may enter.
bool IsPrivateFolder(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Present and someone else's.
bool IsForeign(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid != ::geteuid();
}

// The runtime folder as the session gives it, when private; otherwise the folder `name` under
// the cache folder, created private when missing. Empty when neither will do.
QString PrivateFolder(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime)) {
        return runtime;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache)) {
        return {};
    }
    const QString folder = cache + QLatin1Char('/') + name;
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    return IsPrivateFolder(folder) ? folder : QString();
}

QString BasePath(const QString& name) {
    const QString folder = PrivateFolder(name);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) : basePath_(BasePath(name)), lock_(LockPath()) {
    // The lock lives as long as the program: only a dead owner makes it stale, never its age.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::LockPath() const {
    return basePath_.isEmpty() ? QString() : basePath_ + QStringLiteral(".lock");
}

QString SingleInstance::ServerPath() const {
    return basePath_.isEmpty() ? QString() : basePath_ + QStringLiteral(".socket");
}

bool SingleInstance::TryBecomeFirst(std::function<void()> onActivate) {
    if (basePath_.isEmpty()) {
        std::fputs(
            "No private folder for the single-instance lock (the runtime folder and the "
            "cache folder are unusable): starting without it, so a second start will not "
            "be noticed.\n",
            stderr);
        return true;
    }
    // Only root could have put it into our private folder; it stops nothing.
    if (IsForeign(LockPath())) {
        QFile::remove(LockPath());
    }
    if (!lock_.tryLock(0)) {
        return false;
    }
    // Holding the lock makes any socket file left at this path a leftover of a crashed run.
    // Without the server a second start cannot reach us and ends silently; we still run.
    server_ = ActivationServer::Listen(ServerPath(), std::move(onActivate));
    return true;
}

bool SingleInstance::ActivatePreviousInstance(int timeoutMs) const {
    if (basePath_.isEmpty() || IsForeign(ServerPath())) {
        return false;
    }
    return AskToActivate(ServerPath(), timeoutMs);
}

}  // namespace platform
