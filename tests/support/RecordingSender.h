#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "net/DatagramSender.h"

// Stands in for the broadcast sender: keeps every datagram instead of sending it, or fails with
// a chosen message. The request sender owns it, so tests keep the shared log.
class RecordingSender : public net::DatagramSender {
public:
    struct Log {
        std::vector<std::string> sent;
        std::vector<unsigned> cards;  // beside each sent: the card index asked for, 0 for none
        std::optional<std::string> failWith;  // raised by every send while set
        std::function<void()> onSend;         // runs as each send begins
    };

    explicit RecordingSender(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    void Send(std::string_view text) override { SendOn(text, 0); }

    void SendOn(std::string_view text, unsigned interfaceIndex) override {
        if (log_->onSend) {
            log_->onSend();
        }
        if (log_->failWith) {
            throw std::runtime_error(*log_->failWith);
        }
        log_->sent.emplace_back(text);
        log_->cards.push_back(interfaceIndex);
    }

private:
    std::shared_ptr<Log> log_;
};
