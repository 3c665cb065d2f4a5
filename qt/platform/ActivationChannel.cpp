/*
 * Serves and uses a one-line activation exchange over a Unix-domain stream socket. Listen binds a
 * nonblocking socket and hands it to an ActivationServer, whose notifier calls Accept. Each
 * accepted peer becomes a Connection, whose own notifier reads its line, runs the server's
 * callback when the line is the request and a callback is set, then answers and closes.
 * AskToActivate is the client side: it connects, sends the request and waits with poll for the
 * answer.
 */
#include "platform/ActivationChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kActivateRequest = "activate\n";
constexpr std::string_view kActivatedAnswer = "ok\n";
// Longer than any line either side sends: a peer that sends more is cut off.
constexpr std::size_t kMaxLine = 16;

// Fails on an empty path, or on one that leaves no byte in sun_path for the terminating zero; the
// zeroed address supplies that terminator.
std::optional<sockaddr_un> AddressOf(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (encoded.isEmpty() || static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    return address;
}

// Owns a file descriptor and closes it when it goes, unless Release has handed it on. The early
// returns in Listen and AskToActivate rely on this to close the socket.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Sends until every byte is out, resuming after partial sends and interrupted calls. MSG_NOSIGNAL
// makes a closed peer an error instead of SIGPIPE. A zero or failed send, EAGAIN on a nonblocking
// socket included, gives false.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

// One accepted peer: its line is read as it comes, then answered and closed.
class ActivationServer::Connection {
public:
    Connection(ActivationServer& server, int fd)
        : server_(server), fd_(fd), notifier_(fd, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { Read(); });
    }
    ~Connection() { Finish(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Finished() const { return fd_ < 0; }

private:
    void Finish() {
        if (fd_ >= 0) {
            notifier_.setEnabled(false);
            ::close(std::exchange(fd_, -1));
        }
    }

    // Reads at most kMaxLine bytes per notification. A try-again error waits for the next
    // notification; end of stream or any other error closes without answering. Example:
    // "activate\n" that arrives as "acti" and then "vate\n" waits after the first 4 bytes and
    // matches on the second read.
    void Read() {
        char buffer[kMaxLine];
        const ssize_t received = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return;
        }
        if (received <= 0) {
            Finish();
            return;
        }
        line_.append(buffer, static_cast<std::size_t>(received));
        const auto end = line_.find('\n');
        // With no newline by kMaxLine bytes, end is npos and substr(0, npos + 1) is empty, so
        // nothing matches, but the peer is still answered and closed.
        if (end == std::string::npos && line_.size() < kMaxLine) {
            return;
        }
        if (line_.substr(0, end + 1) == kActivateRequest && server_.onActivate_) {
            server_.onActivate_();
        }
        WriteAll(fd_, kActivatedAnswer);
        Finish();
    }

    ActivationServer& server_;
    int fd_;
    QSocketNotifier notifier_;
    std::string line_;
};

std::unique_ptr<ActivationServer> ActivationServer::Listen(const QString& path,
                                                           std::function<void()> onActivate) {
    const auto address = AddressOf(path);
    if (!address) {
        return nullptr;
    }
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0) {
        return nullptr;
    }
    ::unlink(address->sun_path);
    // chmod after bind limits the new socket file to owner read and write. Any failure returns
    // null, and Descriptor closes the socket.
    if (::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(socket.Get(), 4) != 0) {
        return nullptr;
    }
    return std::unique_ptr<ActivationServer>(
        new ActivationServer(socket.Release(), address->sun_path, std::move(onActivate)));
}

ActivationServer::ActivationServer(int socket, QByteArray path, std::function<void()> onActivate)
    : socket_(socket),
      path_(std::move(path)),
      onActivate_(std::move(onActivate)),
      notifier_(std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read)) {
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { Accept(); });
}

// Connections go first, closing their descriptors. The notifier goes before the listening socket
// it watches is closed, and the socket file is removed last.
ActivationServer::~ActivationServer() {
    connections_.clear();
    notifier_.reset();
    ::close(socket_);
    ::unlink(path_.constData());
}

void ActivationServer::Accept() {
    // A finished connection is kept until the next one comes: it may still be in its own read.
    std::erase_if(connections_, [](const auto& connection) { return connection->Finished(); });
    for (;;) {
        // The listening socket is nonblocking, so the loop takes every waiting peer and ends at
        // the first failure, which an empty queue gives as EAGAIN.
        const int peer = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) {
            return;
        }
        connections_.push_back(std::make_unique<Connection>(*this, peer));
    }
}

bool AskToActivate(const QString& path, int timeoutMs) {
    const auto address = AddressOf(path);
    if (!address) {
        return false;
    }
    // A blocking socket: connect and the request wait as long as they need. Only the wait for the
    // answer is bounded, by poll.
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0 ||
        ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) !=
            0 ||
        !WriteAll(socket.Get(), kActivateRequest)) {
        return false;
    }
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, and each round polls for what remains, clamped at 0. A passed
    // deadline makes poll return 0 at once, so the call fails. An interrupted poll retries with
    // the remainder recomputed.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string answer;
    while (answer.find('\n') == std::string::npos && answer.size() < kMaxLine) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{socket.Get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char buffer[kMaxLine];
        const ssize_t received = ::recv(socket.Get(), buffer, sizeof buffer, 0);
        // The server closed before a full line arrived: no answer.
        if (received <= 0) {
            return false;
        }
        answer.append(buffer, static_cast<std::size_t>(received));
    }
    // Exact match: any byte after "ok\n" in the same reads makes this false.
    return answer == kActivatedAnswer;
}

}  // namespace platform
