#pragma once

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class ActivationServer;

// One running instance per user: a lock file marks it, and a local socket next to it lets a
// second start ask the first to bring its window forward.
//
// Both live only in a folder that no other user can enter: the runtime folder when it is the
// user's own with mode 0700, otherwise a folder of that name under the user's cache folder,
// created 0700. A lock or socket of another user is never trusted: in a shared folder anyone
// could plant one and stop every start. Without a private folder there is no guard at all.
class SingleInstance {
public:
    // `name` names both the lock file and the socket (and the folder under the cache folder).
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock (a lock left by a crashed process is taken over)
    // and listens for activation requests, which run `onActivate` on the GUI thread. Also true,
    // after a warning on standard error, when there is no private folder for the lock.
    bool TryBecomeFirst(std::function<void()> onActivate);

    // Asks the instance holding the lock to bring its window forward. False when it cannot be
    // reached or gives no answer within `timeoutMs`.
    bool ActivatePreviousInstance(int timeoutMs = 2000) const;

    // Empty when there is no private folder.
    QString LockPath() const;
    QString ServerPath() const;

private:
    QString basePath_;
    QLockFile lock_;
    std::unique_ptr<ActivationServer> server_;
};

}  // namespace platform
