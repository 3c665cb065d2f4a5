#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "OwnerLoop.h"
#include "core/frmUdpClient.h"
#include "net/Binding.h"
#include "net/UdpListener.h"

// The tool's protocol core on real sockets: a request sender broadcasting to 255.255.255.255:27374
// and a listener on port 27374 whose deliveries run on this (the owner) thread. Password prompts
// are answered from a scripted list.
class LabSession {
public:
    explicit LabSession(std::deque<std::string> passwords);

    // Broadcasts a discovery and waits until `expected` distinct appliances answered, then for the
    // settle time in case more answer; true when exactly `expected` did.
    bool Discover(std::size_t expected, std::chrono::milliseconds timeout,
                  std::chrono::milliseconds settle);
    // "reboot", "poweroff", "factorydefaults" or "keepbasics" with the MAC, or "configure" with
    // MAC, IP, server reference, port, mask and gateway; true when the appliance accepted.
    bool Command(const std::string& verb, const std::vector<std::string>& arguments,
                 std::chrono::milliseconds timeout);

private:
    void OnDatagram(std::string_view data);
    bool AnswerPrompt(const std::string& caption, const std::string& prompt, bool masked,
                      std::string& value);

    OwnerLoop loop_;
    std::deque<std::string> passwords_;
    std::set<std::string> responded_;  // MACs, case-folded
    std::set<std::string> accepted_;   // MACs, case-folded
    TdmUDPClient client_;
    net::UdpListener listener_;
};
