// Per-call costs of the protocol layer: the password token, the reply parse and the name=value
// lookups that the reply handler and the credential tables make.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "protocol/MessageCatalogue.h"
#include "protocol/NameValueList.h"
#include "protocol/PasswordDigest.h"

namespace {

const std::string kResponse =
    "DISCOVER RESPONSE%%%02-1A-2B-3C-4D-5E%%%192.168.10.20%%%Rack2-East%%%27374%%%1%%%"
    "255.255.255.0%%%192.168.10.1%%%";

std::string Mac(std::int64_t index) {
    return "02-1A-2B-" + std::to_string(index);
}

// Password length in bytes: below and above the 36 bytes where the growth stage ends.
void BM_AuthToken(benchmark::State& state) {
    const std::string password(static_cast<std::size_t>(state.range(0)), 'p');
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            protocol::ChallengeDigest("A9F3C2", protocol::TransformPassword(password)));
    }
}
BENCHMARK(BM_AuthToken)->Arg(8)->Arg(64);

void BM_RecogniseAndParseDiscoverResponse(benchmark::State& state) {
    for (auto _ : state) {
        const protocol::ReplyKind kind = protocol::RecogniseReply(kResponse);
        benchmark::DoNotOptimize(protocol::ParseReply(kind, kResponse));
    }
}
BENCHMARK(BM_RecogniseAndParseDiscoverResponse);

// The seven lookups of one discovery reply.
void BM_ReplyFieldLookups(benchmark::State& state) {
    const protocol::NameValueList fields =
        protocol::ParseReply(protocol::RecogniseReply(kResponse), kResponse);
    for (auto _ : state) {
        for (const char* name : {"MAC", "ConfigIP", "ServerRef", "ConfigPort", "SecureConfig",
                                 "ConfigMask", "Gateway"}) {
            benchmark::DoNotOptimize(fields.value(name));
        }
    }
}
BENCHMARK(BM_ReplyFieldLookups);

// A credential table of N appliances, looked up by the last MAC in other letter case: the worst
// case of the first-match search.
void BM_CredentialTableLookup(benchmark::State& state) {
    protocol::NameValueList table;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        table.setValue(Mac(i) + "-AB", "challenge");
    }
    const std::string wanted = Mac(state.range(0) - 1) + "-ab";
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.value(wanted));
    }
}
BENCHMARK(BM_CredentialTableLookup)->Arg(10)->Arg(1000);

}  // namespace
