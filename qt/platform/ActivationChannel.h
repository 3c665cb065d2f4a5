#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace platform {

// The local stream socket through which a second start asks the running instance to bring its
// window forward: it writes "activate\n" and waits for "ok\n". Plain Unix-domain sockets, served
// from the event loop, so that the program needs no network library for it.
class ActivationServer {
public:
    // Listens at `path`, readable and writable by the user only (a leftover socket file there is
    // replaced); `onActivate` runs on the GUI thread for each request. Null when the socket
    // cannot be made.
    static std::unique_ptr<ActivationServer> Listen(const QString& path,
                                                    std::function<void()> onActivate);
    ~ActivationServer();
    ActivationServer(const ActivationServer&) = delete;
    ActivationServer& operator=(const ActivationServer&) = delete;

private:
    class Connection;

    ActivationServer(int socket, QByteArray path, std::function<void()> onActivate);
    void Accept();

    const int socket_;
    const QByteArray path_;  // removed again when the server ends
    std::function<void()> onActivate_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

// Asks the server at `path` to bring its window forward. False when it cannot be reached or does
// not answer within `timeoutMs`.
bool AskToActivate(const QString& path, int timeoutMs);

}  // namespace platform
