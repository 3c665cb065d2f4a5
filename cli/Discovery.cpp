/*
 * Runs --discover without a window. It picks the cards, then wires a run loop, an appliance list,
 * the UDP client, a reply handler and a listener. It activates the listener before it sends one
 * broadcast, runs the loop until the time-out, and prints the shown rows in the chosen format.
 * Datagrams reach ReplyHandler through the loop's poster, and the handler fills the list. Each
 * failure before the list is printed returns kUsageError, with its reason on stderr.
 */
#include "cli/Discovery.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/ApplianceList.h"
#include "core/ApplianceRow.h"
#include "core/ReplyHandler.h"
#include "core/RunLoop.h"
#include "core/TableExport.h"
#include "core/TerminalTable.h"
#include "core/frmUdpClient.h"
#include "net/LocalAddresses.h"
#include "net/NetworkInterfaces.h"
#include "net/PortHolder.h"
#include "net/SocketError.h"
#include "net/UdpListener.h"
#include "net/UdpSender.h"

namespace cli {

namespace {

// The exit status for an empty list; 0 and kUsageError cover the other outcomes.
constexpr int kNoneAnswered = 1;

// Rows come through RowAt, so they are in the list's shown order, sorted by MAC; Table is the
// fallback after the switch.
std::string Listing(const core::ApplianceList& appliances, ListFormat format) {
    const core::table_export::TextRow header(core::kColumnTitles.begin(),
                                             core::kColumnTitles.end());
    std::vector<core::table_export::TextRow> rows;
    rows.reserve(static_cast<std::size_t>(appliances.Count()));
    for (int row = 0; row < appliances.Count(); ++row) {
        const core::ApplianceRow& cells = appliances.RowAt(row);
        rows.emplace_back(cells.begin(), cells.end());
    }
    switch (format) {
        case ListFormat::Csv:
            return core::table_export::Csv(header, rows);
        case ListFormat::Json:
            return core::table_export::Json(header, rows);
        case ListFormat::Table:
            break;
    }
    return core::table_export::TerminalTable(header, rows);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "vantriel-discovery: %s\n", message.c_str());
    return kUsageError;
}

// The cards named by --interface, in the order named; every card that can broadcast without one.
// A name that is no such card is the error's text.
std::variant<DiscoveryCards, std::string> ChosenCards(const std::vector<std::string>& names) {
    const std::vector<net::NetworkInterface> available = net::BroadcastInterfaces();
    if (names.empty()) {
        return DiscoveryCards{available, false};
    }
    DiscoveryCards cards;
    for (const std::string& name : names) {
        const auto card =
            std::find_if(available.begin(), available.end(),
                         [&name](const net::NetworkInterface& c) { return c.name == name; });
        // With eth0 and wlan0 available, 'eth1' gives "--interface 'eth1' is no network card that
        // can broadcast (those are: eth0, wlan0)".
        if (card == available.end()) {
            std::string known;
            for (const net::NetworkInterface& c : available) {
                known += (known.empty() ? "" : ", ") + c.name;
            }
            return "--interface '" + name + "' is no network card that can broadcast (" +
                   (known.empty() ? std::string("there is none") : "those are: " + known) + ")";
        }
        // A card named twice is kept once, at the place it was first named.
        if (std::find(cards.chosen.begin(), cards.chosen.end(), *card) == cards.chosen.end()) {
            cards.chosen.push_back(*card);
        }
    }
    return cards;
}

}  // namespace

int RunDiscovery(const Discovery& settings, const core::Collator& collator) {
    const auto cards = ChosenCards(settings.interfaces);
    if (const auto* error = std::get_if<std::string>(&cards)) {
        return Fail(*error);
    }
    core::RunLoop loop;
    core::ApplianceList appliances(loop, collator);
    // No prompts here: an appliance asking for a password is left unanswered.
    TdmUDPClient client(
        std::make_unique<net::UdpSender>(),
        [](const std::string&, const std::string&, bool, std::string&) { return false; },
        [](const std::string&) {}, net::LocalIPv4Addresses);
    // The client asks for its cards through this call, which returns a copy of the cards chosen
    // above each time.
    client.SetDiscoveryCards([&cards] { return std::get<DiscoveryCards>(cards); });
    core::ReplyHandler replies(appliances, client, [] {});
    net::UdpListener listener(
        loop.Poster(),
        [&replies](std::string_view datagram, const net::Binding&, const net::Arrival& arrival) {
            replies.Handle(datagram, arrival);
        });
    try {
        // The port first: with it held elsewhere nothing is sent.
        listener.Activate();
    } catch (const std::exception& error) {
        if (error.what() == net::kAddressInUse) {
            return Fail(net::PortHeldMessage(net::kAppliancePort,
                                             net::FindUdpPortHolder(net::kAppliancePort)));
        }
        return Fail("cannot receive the answers on UDP port " +
                    std::to_string(net::kAppliancePort) + ": " + error.what());
    }
    try {
        client.SendDiscover();
    } catch (const std::exception& error) {
        return Fail(std::string("cannot send the discovery request: ") + error.what());
    }
    // The deadline is fixed once, so answers are collected for the time-out counted from just
    // after the send (3 s by default).
    loop.RunUntil(std::chrono::steady_clock::now() + settings.timeout);
    listener.Deactivate();
    // Rows added in the loop's last pass may still wait for the list's zero-interval timer. Count
    // and RowAt see only flushed rows, so without this step those rows would be missing from the
    // listing and from the status.
    appliances.FlushPendingRows();

    const std::string listing = Listing(appliances, settings.format);
    // A short write or a failed flush is reported with kUsageError, not as an empty result.
    if (std::fwrite(listing.data(), 1, listing.size(), stdout) != listing.size() ||
        std::fflush(stdout) != 0) {
        return Fail("cannot write the list");
    }
    return appliances.Count() > 0 ? EXIT_SUCCESS : kNoneAnswered;
}

}  // namespace cli
