// Start-up of whole programs in the lab: the time from spawn until their discovery request
// arrives in namespace a, and their peak memory. Runs in namespace b, where it starts each
// program, so that their broadcasts stay in the lab; only its receiving socket is made in
// namespace a. The programs take turns, RUNS times each. Every run gets a fresh runtime folder
// (the tool's single-instance lock) and is ended SETTLE_MS after its request arrived, once its
// window has painted.
//
//     bench_startup RUNS SETTLE_MS "LABEL=PROGRAM [ARGUMENT...]"...
//
// Prints per label the median, lowest and highest start-up time and the median peak resident
// set size (from the ended child's rusage).
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/BoundUdpSocket.h"
#include "bench/Discovery.h"
#include "bench/LabNamespace.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPollInterval{50};
constexpr std::chrono::seconds kStartLimit{30};

struct Program {
    std::string label;
    std::vector<std::string> command;
    std::vector<double> startupMs;
    std::vector<double> peakRssMiB;
};

// "LABEL=PROGRAM [ARGUMENT...]", split at blanks.
Program ParseProgram(const std::string& argument) {
    const auto equals = argument.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == argument.size()) {
        throw std::runtime_error("expected LABEL=PROGRAM, not '" + argument + "'");
    }
    Program program{argument.substr(0, equals), {}, {}, {}};
    std::istringstream words(argument.substr(equals + 1));
    for (std::string word; words >> word;) {
        program.command.push_back(word);
    }
    return program;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A private runtime folder, removed with what the program left in it.
class RuntimeFolder {
public:
    RuntimeFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "bench-startup-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a runtime folder");
        }
        path_ = pattern;
    }
    ~RuntimeFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

pid_t Spawn(std::vector<std::string> command) {
    std::vector<char*> argv;
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) {
        throw std::runtime_error("cannot start " + command[0] + ": error " + std::to_string(error));
    }
    return pid;
}

// Ends the child and returns its peak resident set size.
double EndAndMeasure(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

Clock::time_point AwaitRequest(bench::BoundUdpSocket& socket, pid_t pid, const Program& program) {
    const std::string request = bench::DiscoveryRequest();
    const auto deadline = Clock::now() + kStartLimit;
    for (;;) {
        const auto datagram = socket.Receive();
        if (datagram && *datagram == request) {
            return Clock::now();
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            throw std::runtime_error(program.label + " ended before its discovery request");
        }
        if (Clock::now() >= deadline) {
            EndAndMeasure(pid);
            throw std::runtime_error(program.label + " sent no discovery request");
        }
    }
}

void RunOnce(Program& program, bench::BoundUdpSocket& socket, std::chrono::milliseconds settle) {
    const RuntimeFolder runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    const auto start = Clock::now();
    const pid_t pid = Spawn(program.command);
    const auto arrival = AwaitRequest(socket, pid, program);
    std::this_thread::sleep_for(settle);
    program.peakRssMiB.push_back(EndAndMeasure(pid));
    program.startupMs.push_back(std::chrono::duration<double, std::milli>(arrival - start).count());
    std::fprintf(stderr, "bench_startup: %s %.1f ms, %.1f MiB\n", program.label.c_str(),
                 program.startupMs.back(), program.peakRssMiB.back());
}

void Report(const Program& program) {
    const auto& ms = program.startupMs;
    std::printf("%s_startup_ms %.3f\n%s_startup_min_ms %.3f\n%s_startup_max_ms %.3f\n",
                program.label.c_str(), Median(ms), program.label.c_str(),
                *std::min_element(ms.begin(), ms.end()), program.label.c_str(),
                *std::max_element(ms.begin(), ms.end()));
    std::printf("%s_peak_rss_mib %.3f\n", program.label.c_str(), Median(program.peakRssMiB));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc >= 4 ? std::atoi(argv[1]) : 0;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: bench_startup RUNS SETTLE_MS LABEL=PROGRAM...\n");
        return EXIT_FAILURE;
    }
    try {
        bench::RequireLabNamespace('b');
        const std::chrono::milliseconds settle(std::atoi(argv[2]));
        std::vector<Program> programs;
        for (int i = 3; i < argc; ++i) {
            programs.push_back(ParseProgram(argv[i]));
        }
        std::unique_ptr<bench::BoundUdpSocket> socket;
        {
            const bench::LabNamespaceScope inA('a');
            socket = std::make_unique<bench::BoundUdpSocket>(net::kAppliancePort, 0, kPollInterval);
        }
        for (int run = 0; run < runs; ++run) {
            for (Program& program : programs) {
                RunOnce(program, *socket, settle);
            }
        }
        for (const Program& program : programs) {
            Report(program);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_startup: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
