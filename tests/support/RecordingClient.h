#pragma once

#include <memory>
#include <string>

#include "core/frmUdpClient.h"
#include "tests/support/RecordingSender.h"

// A request sender whose datagrams are recorded, with no password prompt and no local addresses.
struct RecordingClient {
    std::shared_ptr<RecordingSender::Log> log = std::make_shared<RecordingSender::Log>();
    TdmUDPClient client{
        std::make_unique<RecordingSender>(log),
        [](const std::string&, const std::string&, bool, std::string&) { return false; },
        [](const std::string&) {}, [] { return std::nullopt; }};
};
