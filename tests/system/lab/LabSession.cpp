/*
 * Runs the tool's TdmUDPClient on real sockets: requests leave through a sender that prints each
 * one, and replies reach a listener that posts them to an OwnerLoop. OnDatagram prints each reply,
 * hands refusals and accepts back to the client, and records which MACs responded or accepted.
 * Discover and Command send, then run the loop until those sets show the awaited answer or time
 * runs out, so every reply is handled inside their calls on the calling thread.
 */
#include "LabSession.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "EventPrinter.h"
#include "base/AsciiText.h"
#include "net/LocalAddresses.h"
#include "net/UdpSender.h"
#include "protocol/MessageCatalogue.h"

namespace {

// Shows every request on its way out.
class PrintingSender final : public net::DatagramSender {
public:
    // Plain sends go through SendOn with interface index 0, so both paths are printed.
    void Send(std::string_view text) override { SendOn(text, 0); }

    void SendOn(std::string_view text, unsigned interfaceIndex) override {
        PrintEvent("send", {{"text", std::string(text)}});
        sender_.SendOn(text, interfaceIndex);
    }

private:
    net::UdpSender sender_;
};

void PrintFields(std::string_view event, const protocol::NameValueList& fields,
                 std::initializer_list<std::string_view> names) {
    EventFields values;
    for (const std::string_view name : names) {
        // Each listed name becomes a field of the event, in the listed order, whatever the reply
        // held for it.
        values.emplace_back(name, fields.value(name));
    }
    PrintEvent(event, values);
}

}  // namespace

// loop_ and passwords_ are declared before client_ and listener_, so the callbacks and the poster
// refer to members already built.
LabSession::LabSession(std::deque<std::string> passwords)
    : passwords_(std::move(passwords)),
      client_(
          std::make_unique<PrintingSender>(),
          [this](const std::string& caption, const std::string& prompt, bool masked,
                 std::string& value) { return AnswerPrompt(caption, prompt, masked, value); },
          [](const std::string& line) {
              PrintEvent("debug", {{"text", line}});
          },
          [] { return net::LocalIPv4Addresses(); }),
      listener_(loop_.Poster(), [this](std::string_view data, const net::Binding&,
                                       const net::Arrival&) { OnDatagram(data); }) {
    // The listener is active before any step sends, and the receive buffer size is reported after
    // activation.
    listener_.Activate();
    PrintEvent("listening", {{"rcvbuf", std::to_string(listener_.ReceiveBufferSize())}});
}

bool LabSession::Discover(std::size_t expected, std::chrono::milliseconds timeout,
                          std::chrono::milliseconds settle) {
    // Only answers to this broadcast count; responded_ holds folded MACs, so repeated or
    // differently cased replies from one appliance count once.
    responded_.clear();
    client_.SendDiscover();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    loop_.RunUntil([&] { return responded_.size() >= expected; }, deadline);
    // The settle wait always runs its full length, and answers arriving then still count: with
    // expected 2 and a third appliance answering late, the step fails.
    loop_.RunUntil([] { return false; }, std::chrono::steady_clock::now() + settle);
    const bool ok = responded_.size() == expected;
    PrintEvent("step", {{"step", "discover"},
                        {"ok", ok ? "yes" : "no"},
                        {"count", std::to_string(responded_.size())}});
    return ok;
}

bool LabSession::Command(const std::string& verb, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds timeout) {
    const std::string& mac = arguments.at(0);
    // A stale accept for this MAC from an earlier step is cleared first, so only an accept after
    // this send ends the wait; arguments.at throws when the MAC or a configure field is missing.
    accepted_.erase(base::Folded(mac));
    if (verb == "configure") {
        client_.SendConfigure(mac, arguments.at(1), arguments.at(2), arguments.at(3),
                              arguments.at(4), arguments.at(5));
    } else if (verb == "reboot") {
        client_.SendReboot(mac);
    } else if (verb == "poweroff") {
        client_.SendPowerOff(mac);
    } else if (verb == "factorydefaults") {
        client_.SendFactoryDefaults(mac);
    } else if (verb == "keepbasics") {
        client_.SendFactoryDefaultsKeepBasics(mac);
    } else {
        // An unknown verb throws before anything is sent.
        throw std::invalid_argument("unknown step " + verb);
    }
    // Only an Accept for this MAC ends the wait; refusals arriving meanwhile go to the client
    // through OnDatagram.
    const bool ok = loop_.RunUntil([&] { return accepted_.count(base::Folded(mac)) != 0; },
                                   std::chrono::steady_clock::now() + timeout);
    PrintEvent("step", {{"step", verb}, {"mac", mac}, {"ok", ok ? "yes" : "no"}});
    return ok;
}

void LabSession::OnDatagram(std::string_view data) {
    const protocol::ReplyKind kind = protocol::RecogniseReply(data);
    // Datagrams that are no known reply are dropped without an event.
    if (kind == protocol::ReplyKind::None) {
        return;
    }
    const protocol::NameValueList fields = protocol::ParseReply(kind, data);
    // Exceptions from printing or from the client's handlers stop here, so the wait goes on; they
    // are printed as error events.
    try {
        switch (kind) {
            case protocol::ReplyKind::DiscoverResponse:
                PrintFields("response", fields,
                            {"MAC", "ConfigIP", "ServerRef", "ConfigPort", "SecureConfig",
                             "ConfigMask", "Gateway"});
                responded_.insert(base::Folded(fields.value("MAC")));
                break;
            case protocol::ReplyKind::AuthFail:
                PrintFields("authfail", fields,
                            {"MAC", "Challenge", "ServerRef", "ClientIP", "MyTag"});
                client_.HandleAuthFail(fields);
                break;
            case protocol::ReplyKind::Accept:
                PrintFields("accept", fields, {"MAC", "Challenge"});
                client_.HandleAccept(fields);
                accepted_.insert(base::Folded(fields.value("MAC")));
                break;
            case protocol::ReplyKind::None:
                break;
        }
    } catch (const std::exception& error) {
        // The tool discards an error of the reply handler; the lab shows it.
        PrintEvent("error", {{"text", error.what()}});
    }
}

bool LabSession::AnswerPrompt(const std::string& caption, const std::string& prompt, bool masked,
                              std::string& value) {
    // The prompt is printed with its initial value before that is replaced; passwords are used up
    // in order, and with none left the prompt is refused and value stays as given.
    const bool answered = !passwords_.empty();
    PrintEvent("prompt", {{"caption", caption},
                          {"prompt", prompt},
                          {"masked", masked ? "yes" : "no"},
                          {"initial", value},
                          {"answered", answered ? "yes" : "no"}});
    if (answered) {
        value = passwords_.front();
        passwords_.pop_front();
    }
    return answered;
}
