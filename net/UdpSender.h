#pragma once

#include <cstdint>
#include <string>

#include "net/DatagramSender.h"

namespace net {

inline constexpr std::uint16_t kAppliancePort = 27374;

// The broadcast sender: an unbound IPv4 datagram socket with broadcast permission, created in
// the constructor ("Cannot allocate socket." on failure). Unit tests aim it at 127.0.0.1, or at
// the limited broadcast inside a private network namespace.
class UdpSender final : public DatagramSender {
public:
    explicit UdpSender(std::string targetHost = "255.255.255.255",
                       std::uint16_t targetPort = kAppliancePort);
    ~UdpSender() override;
    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

    void Send(std::string_view text) override;
    void SendOn(std::string_view text, unsigned interfaceIndex) override;

    // The local port the system chose (0 before the first send).
    std::uint16_t LocalPort() const;

private:
    void Open();
    void Close();

    std::string targetHost_;
    std::uint16_t targetPort_;
    std::intptr_t socket_ = -1;  // the platform handle
};

}  // namespace net
