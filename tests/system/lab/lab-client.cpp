// The lab's stand-in for the tool: runs a scripted scenario against appliances on the segment and
// prints what it sends, receives and is asked, one JSON object per line.
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "EventPrinter.h"
#include "LabSession.h"

namespace {

// Printed for --help and after any command-line error; the step counts here must agree with
// ArgumentCount.
constexpr const char* kUsage = R"(Usage: lab-client [OPTIONS] STEP...

Steps, run in order; each waits for its answer:
  discover N                             broadcast DISCOVER REQUEST; exactly N distinct
                                         appliances must answer
  reboot|poweroff|factorydefaults|keepbasics MAC
  configure MAC IP SERVERREF PORT MASK GATEWAY
                                         the command must end in a DISCOVER ACCEPT from MAC
Options:
  --password PW     answer to the next password prompt (repeatable, used in order); with none
                    left, the prompt is refused
  --timeout-ms N    how long a step waits for its answer (default 5000)
  --settle-ms N     how long discover waits for further answers (default 300)

Output events: listening, send, response, authfail, accept, prompt, debug, error, step.
Exit status: 0 when every step succeeded, 1 when one failed, 2 on a bad command line.
)";

struct Step {
    std::string verb;
    std::vector<std::string> arguments;
};

struct ClientOptions {
    std::deque<std::string> passwords;
    std::chrono::milliseconds timeout{5000};
    std::chrono::milliseconds settle{300};
    std::vector<Step> steps;
};

// Number of words that follow a step verb; any word that is neither a step nor a known option
// throws, which is how unknown options get reported.
std::size_t ArgumentCount(const std::string& verb) {
    if (verb == "configure") {
        return 6;
    }
    if (verb == "discover" || verb == "reboot" || verb == "poweroff" || verb == "factorydefaults" ||
        verb == "keepbasics") {
        return 1;
    }
    throw std::invalid_argument("unknown step or option '" + verb + "'");
}

ClientOptions ParseArguments(const std::vector<std::string>& arguments) {
    ClientOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Options and steps may be interleaved, and each option takes exactly one value.
        const bool option = word == "--password" || word == "--timeout-ms" || word == "--settle-ms";
        const std::size_t count = option ? 1 : ArgumentCount(word);
        // Rejects a verb or option with too few words after it: "configure" at index 0 needs
        // indices 1 to 6, so 7 words; with only 6, 0 + 6 >= 6 throws.
        if (i + count >= arguments.size()) {
            throw std::invalid_argument(word + " needs " + std::to_string(count) + " argument(s)");
        }
        const auto first = arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        const std::vector<std::string> values(first, first + static_cast<std::ptrdiff_t>(count));
        // Skips the consumed values so the loop resumes at the next verb or option.
        i += count;
        if (word == "--password") {
            // Passwords keep their command-line order, which is the order prompts get them.
            options.passwords.push_back(values[0]);
        } else if (word == "--timeout-ms") {
            // A non-numeric value makes stoul throw, which main reports as a command-line error
            // with status 2.
            options.timeout = std::chrono::milliseconds(std::stoul(values[0]));
        } else if (word == "--settle-ms") {
            options.settle = std::chrono::milliseconds(std::stoul(values[0]));
        } else {
            options.steps.push_back({word, values});
        }
    }
    // A command line holding only options is an error.
    if (options.steps.empty()) {
        throw std::invalid_argument("no step given");
    }
    return options;
}

bool RunStep(LabSession& session, const Step& step, const ClientOptions& options) {
    if (step.verb == "discover") {
        // The discover count is parsed only here, so a non-numeric N throws during the run and
        // ends with an error event and status 1, not 2.
        return session.Discover(std::stoul(step.arguments[0]), options.timeout, options.settle);
    }
    return session.Command(step.verb, step.arguments, options.timeout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // With no words the usage is printed and status 2 returned; "--help" counts only as the first
    // word.
    if (arguments.empty() || arguments[0] == "--help") {
        std::cout << kUsage;
        return arguments.empty() ? 2 : 0;
    }
    ClientOptions options;
    try {
        options = ParseArguments(arguments);
    } catch (const std::exception& error) {
        std::cerr << "lab-client: " << error.what() << "\n" << kUsage;
        return 2;
    }
    try {
        LabSession session(std::move(options.passwords));
        for (const Step& step : options.steps) {
            // Steps stop at the first failure, so later steps never send anything.
            if (!RunStep(session, step, options)) {
                return 1;
            }
        }
        return 0;
    } catch (const std::exception& error) {
        PrintEvent("error", {{"text", error.what()}});
        return 1;
    }
}
