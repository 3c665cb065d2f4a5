// The appliance table at 1,000 and 10,000 rows, fed through the real reply handler, without a
// window: only the handler and the table's model.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplianceModel.h"
#include "core/ReplyHandler.h"
#include "core/frmUdpClient.h"
#include "protocol/MessageCatalogue.h"
#include "tests/support/RecordingSender.h"

namespace {

// Every appliance claims 192.168.10.20 unless `ownAddress` gives each one of its own.
std::string Response(std::int64_t index, bool lowerCase, bool ownAddress = false) {
    char mac[18];
    std::snprintf(
        mac, sizeof mac, lowerCase ? "02-1a-%02x-%02x-%02x-%02x" : "02-1A-%02X-%02X-%02X-%02X",
        static_cast<unsigned>(index >> 24 & 0xFF), static_cast<unsigned>(index >> 16 & 0xFF),
        static_cast<unsigned>(index >> 8 & 0xFF), static_cast<unsigned>(index & 0xFF));
    const std::string address = ownAddress ? "10." + std::to_string(index >> 16 & 0xFF) + "." +
                                                 std::to_string(index >> 8 & 0xFF) + "." +
                                                 std::to_string(index & 0xFF)
                                           : "192.168.10.20";
    return protocol::BuildRequest("DISCOVER RESPONSE", {mac, address, "Rack2-East", "27374", "1",
                                                        "255.255.255.0", "192.168.10.1"});
}

// Distinct appliances in a scattered order, so that rows are inserted all over the list.
std::vector<std::string> Responses(std::int64_t count, bool lowerCase, bool ownAddress = false) {
    std::vector<std::string> responses;
    for (std::int64_t i = 0; i < count; ++i) {
        responses.push_back(Response(i * 7919 % count, lowerCase, ownAddress));
    }
    return responses;
}

// The reply handler with its table and request sender.
class Table {
public:
    Table()
        : client_(
              std::make_unique<RecordingSender>(std::make_shared<RecordingSender::Log>()),
              [](const std::string&, const std::string&, bool, std::string&) { return false; },
              [](const std::string&) {}, [] { return std::nullopt; }),
          handler_(model_.List(), client_, [] {}) {}

    // One reply; the rows it adds are shown at the next Show().
    void Deliver(const std::string& datagram) { handler_.Handle(datagram); }
    void Show() { model_.FlushPendingRows(); }
    void Clear() { model_.Clear(); }

private:
    ApplianceModel model_;
    TdmUDPClient client_;
    core::ReplyHandler handler_;
};

// Shown by bench/run-all in place of the time per iteration.
void SetPerReply(benchmark::State& state, std::int64_t replies) {
    state.counters["per_reply"] = benchmark::Counter(
        static_cast<double>(replies), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Per reply, while an empty table grows to N rows.
void Fill(benchmark::State& state, bool ownAddress) {
    Table table;
    const std::vector<std::string> responses = Responses(state.range(0), false, ownAddress);
    for (auto _ : state) {
        state.PauseTiming();
        table.Clear();
        state.ResumeTiming();
        for (const std::string& response : responses) {
            table.Deliver(response);
        }
        table.Show();
    }
    SetPerReply(state, state.iterations() * state.range(0));
}

// All claim one address, so all carry the clash mark.
void BM_TableFill(benchmark::State& state) {
    Fill(state, false);
}
BENCHMARK(BM_TableFill)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Each claims an address of its own: no mark; beside the above, what the marks cost.
void BM_TableFillOwnAddresses(benchmark::State& state) {
    Fill(state, true);
}
BENCHMARK(BM_TableFillOwnAddresses)->Arg(50000)->Unit(benchmark::kMillisecond);

// Per reply that refreshes one of N rows, its MAC in other letter case.
void BM_TableRefresh(benchmark::State& state) {
    Table table;
    for (const std::string& response : Responses(state.range(0), false)) {
        table.Deliver(response);
    }
    table.Show();
    const std::vector<std::string> refreshes = Responses(state.range(0), true);
    std::size_t next = 0;
    for (auto _ : state) {
        table.Deliver(refreshes[next]);
        next = (next + 1) % refreshes.size();
    }
    SetPerReply(state, state.iterations());
}
BENCHMARK(BM_TableRefresh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
