/*
 * Turns the simulator's command-line arguments into a SimOptions and supplies its help text.
 * ParseOptions accepts "--name value" and "--name=value" for the names in kValueOptions and hands
 * each pair to Apply. Apply parses the value with range-checked helpers and stores it; appliances
 * accumulate in command-line order, and a repeated scalar option keeps its last value. After the
 * loop, ParseOptions adds the sample appliance when none was given and no burst was asked, then
 * appends the burst appliances. Any unknown option or bad value raises std::runtime_error with a
 * message meant for the user.
 */
#include "SimOptions.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <utility>

#include "EscapedText.h"

namespace sim {
namespace {

// The option list and defaults in this text are not derived from kValueOptions or Apply, so they
// only stay accurate if edited along with them.
constexpr std::string_view kHelp = R"(Usage: appliance-sim [OPTIONS]

Simulates one or many appliances on UDP. Every received datagram is handled as a request:
  DISCOVER REQUEST%%%            each appliance answers
                                 DISCOVER RESPONSE%%%MAC%%%ConfigIP%%%ServerRef%%%ConfigPort%%%
                                 Secure%%%Mask%%%Gateway%%%
  CONFIGURE|REBOOT|POWEROFF|FACTORYDEFAULTS|FACTORYDEFAULTSKEEPBASICS REQUEST%%%MAC%%%...
                                 answered by the appliance with that MAC (letter case ignored).
    An appliance with a password requires the token field "TARANTULA=" + the digest of its
    current challenge and its password directly after the MAC. Without it, or with a wrong one,
    it draws a fresh challenge, which becomes current, and answers
      DISCOVER AUTH FAIL%%%MAC%%%challenge%%%ServerRef%%%<request's source IP>%%%tag%%%
    (tag: the last field of a CONFIGURE REQUEST, else empty). Otherwise it applies the command
    (CONFIGURE sets IP, ServerRef, port, mask and gateway from the fields after removing the
    token; one with fewer than six fields is ignored) and answers
      DISCOVER ACCEPT%%%MAC%%%challenge%%%
    naming the challenge to use next (see --accept-challenge; always empty without a password),
    and after CONFIGURE also a fresh DISCOVER RESPONSE. Anything else is ignored.

Network:
  --port PORT            UDP port to bind (default 27374; 0 picks a free one, see "ready")
  --bind ADDR            IPv4 address to bind (default 0.0.0.0)
  --reply MODE           where replies go: broadcast (default) = 255.255.255.255:TARGET-PORT,
                         unicast = request's source address:TARGET-PORT,
                         sender = request's source address and port
  --target-port PORT     destination port of broadcast and unicast replies (default 27374)

Appliances (in command-line order; without any, one sample appliance
"02-1A-2B-3C-4D-5E 192.168.10.20 Rack2-East 27374 1 255.255.255.0 192.168.10.1"):
  --appliance SPEC       one appliance (repeatable). SPEC is
                           MAC ConfigIP ServerRef ConfigPort Secure Mask Gateway [Password]
                         separated by blanks; "-" is an empty field, \xHH any byte, \\ a
                         backslash. No password (or "-") means commands need no token.
  --appliances FILE      one SPEC per line; blank lines and lines starting with # are skipped
  --burst N              N more appliances 02-00-00-00-00-01, ... (no password), answering
                         as fast as possible
  --accept-challenge M   challenge named by DISCOVER ACCEPT of an appliance with a password:
                         keep (default: the one just answered, so the next request carries its
                         token at once), fresh (a new one, which becomes current), empty
  --challenge-seed N     seed of the challenges (8 hexadecimal digits each); default random

Faults:
  --delay-ms N           wait N ms before each reply
  --drop-every N         drop every Nth reply (counted over all replies)
  --drop-rate P          drop each reply with probability P (0..1)
  --drop-seed N          seed of --drop-rate (default 1)
  --malformed TEXT       on each discovery, first send TEXT as one datagram (repeatable;
                         \xHH any byte, \\ a backslash)
  --oversize N           on each discovery, also send a DISCOVER RESPONSE of the first appliance
                         padded with "X" (or cut) to exactly N bytes

Log (--log FILE, default standard output): one JSON object per line, flushed per line:
  {"dir":"ready","local":"0.0.0.0:27374","appliances":3}       once bound
  {"dir":"recv","peer":"10.77.0.2:40000","dst":"255.255.255.255:27374","len":19,
   "hex":"444953...","text":"DISCOVER REQUEST%%%"}            (dst: as addressed by the sender)
  {"dir":"send","peer":"255.255.255.255:27374","len":...,"hex":...,"text":...}
  {"dir":"drop",...}                                           a reply dropped on purpose
  {"dir":"send-error",...,"errno":101,"error":"Network is unreachable"}
  {"dir":"stop"}                                               on SIGTERM, SIGINT or SIGHUP
  "text" holds the bytes with printable ASCII as is, \" and \\ escaped and every other byte as
  \u00xx (decode as Latin-1 for the exact bytes); "hex" holds them in lower-case hexadecimal.

Safety: outside a network namespace made with "ip netns add" (as the lab's are) the simulator
refuses to run unless bound to a loopback address with --reply unicast or sender; run it inside
a lab namespace (lab/lab.sh exec NAME a appliance-sim ...).

  --help                 this text
)";

// from_chars takes no sign, spaces or prefix. For "--port", "70000" is above max, "-1" and "" are
// invalid, and "12a" stops early; each throws "--port needs a whole number from 0 to 65535, not
// '…'".
std::uint64_t ParseNumber(std::string_view name, std::string_view text, std::uint64_t max) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
        throw std::runtime_error(std::string(name) + " needs a whole number from 0 to " +
                                 std::to_string(max) + ", not '" + std::string(text) + "'");
    }
    return value;
}

// For example, "0.25" and "1" pass, while "1.5", "-0.1" and "0.5x" are refused.
double ParseRate(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > 1) {
        throw std::runtime_error("--drop-rate needs a probability from 0 to 1, not '" +
                                 std::string(text) + "'");
    }
    return value;
}

// Matching is exact and case-sensitive, and the first match wins. On failure the message lists the
// words in order, for example "--reply needs one of broadcast, unicast, sender, not 'bcast'".
template <typename Choice>
Choice ParseChoice(std::string_view name, std::string_view text,
                   std::initializer_list<std::pair<std::string_view, Choice>> choices) {
    std::string names;
    for (const auto& [word, choice] : choices) {
        if (text == word) {
            return choice;
        }
        names += (names.empty() ? "" : ", ") + std::string(word);
    }
    throw std::runtime_error(std::string(name) + " needs one of " + names + ", not '" +
                             std::string(text) + "'");
}

std::uint16_t ParsePort(std::string_view name, std::string_view text) {
    // The range check caps the value at 65535, so the cast cannot truncate it.
    return static_cast<std::uint16_t>(ParseNumber(name, text, 65535));
}

std::uint32_t ParseSeed(std::string_view name, std::string_view text) {
    // The 0xFFFFFFFF cap fits the value into the 32-bit seed.
    return static_cast<std::uint32_t>(ParseNumber(name, text, 0xFFFFFFFF));
}

// Every option except --help and -h takes a value; a name that is not listed here is reported as
// unknown before Apply sees it.
constexpr std::string_view kValueOptions[] = {
    "--port",           "--bind",       "--reply",      "--target-port",
    "--appliance",      "--appliances", "--burst",      "--accept-challenge",
    "--challenge-seed", "--delay-ms",   "--drop-every", "--drop-rate",
    "--drop-seed",      "--malformed",  "--oversize",   "--log"};

// burst is passed by reference instead of being stored in options, so ParseOptions can generate
// the burst appliances after every argument is read.
void Apply(SimOptions& options, std::size_t& burst, std::string_view name, std::string_view value) {
    if (name == "--port") {
        options.port = ParsePort(name, value);
    } else if (name == "--bind") {
        options.bindAddress = value;
    } else if (name == "--reply") {
        options.reply = ParseChoice<ReplyMode>(name, value,
                                               {{"broadcast", ReplyMode::Broadcast},
                                                {"unicast", ReplyMode::Unicast},
                                                {"sender", ReplyMode::Sender}});
    } else if (name == "--target-port") {
        options.targetPort = ParsePort(name, value);
    } else if (name == "--appliance") {
        options.appliances.push_back(ParseAppliance(value));
    } else if (name == "--appliances") {
        // The whole file is read at once; its errors carry a file:line prefix.
        for (Appliance& appliance : LoadApplianceFile(std::string(value))) {
            options.appliances.push_back(std::move(appliance));
        }
    } else if (name == "--burst") {
        // The cap 0xFFFFFF = 16777215 matches the three variable MAC octets, so burst MACs
        // numbered from 1 stay distinct.
        burst = ParseNumber(name, value, 0xFFFFFF);
    } else if (name == "--accept-challenge") {
        options.acceptChallenge = ParseChoice<AcceptChallenge>(name, value,
                                                               {{"keep", AcceptChallenge::Keep},
                                                                {"fresh", AcceptChallenge::Fresh},
                                                                {"empty", AcceptChallenge::Empty}});
    } else if (name == "--challenge-seed") {
        options.challengeSeed = ParseSeed(name, value);
    } else if (name == "--delay-ms") {
        // 3600000 ms is one hour.
        options.delay = std::chrono::milliseconds(ParseNumber(name, value, 3600000));
    } else if (name == "--drop-every") {
        // 0 is allowed and means never, because ReplyDropper skips the Nth rule when every_ is 0.
        options.dropEvery = ParseNumber(name, value, std::numeric_limits<std::uint64_t>::max());
    } else if (name == "--drop-rate") {
        options.dropRate = ParseRate(value);
    } else if (name == "--drop-seed") {
        options.dropSeed = ParseSeed(name, value);
    } else if (name == "--malformed") {
        // Decoding happens here, so a broken escape stops startup instead of surfacing on the
        // first discovery.
        options.extras.datagrams.push_back(DecodeEscapes(value));
    } else if (name == "--oversize") {
        // 65507 is the largest UDP payload over IPv4: 65535 minus the 20-byte IP header and the
        // 8-byte UDP header.
        options.extras.oversize = ParseNumber(name, value, 65507);
    } else if (name == "--log") {
        options.logPath = value;
    }
}

}  // namespace

SimOptions ParseOptions(const std::vector<std::string_view>& arguments) {
    SimOptions options;
    std::size_t burst = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view name = arguments[i];
        // Returns at once: later arguments are not checked and no default appliance is added,
        // though options before it have already been applied.
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        std::optional<std::string_view> value;
        if (const std::size_t equals = name.find('=');
            name.starts_with("--") && equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) ==
            std::end(kValueOptions)) {
            throw std::runtime_error("unknown option " + std::string(name) + " (see --help)");
        }
        // The next argument is taken as the value even when it starts with "--"; for example,
        // "--malformed --x" sends the text "--x".
        if (!value && i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        if (!value) {
            throw std::runtime_error(std::string(name) + " needs a value (see --help)");
        }
        Apply(options, burst, name, *value);
    }
    // A burst on its own replaces the sample appliance, as do any listed appliances.
    if (options.appliances.empty() && burst == 0) {
        options.appliances.push_back(DefaultAppliance());
    }
    // Burst appliances come after all listed ones and are numbered from 1; a burst of 0 adds
    // nothing.
    for (Appliance& appliance : GenerateAppliances(burst, 1)) {
        options.appliances.push_back(std::move(appliance));
    }
    return options;
}

std::string_view HelpText() {
    // kHelp is a constexpr static, so the returned view stays valid for the whole run.
    return kHelp;
}

}  // namespace sim
