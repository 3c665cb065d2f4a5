#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The program's command line, read before Qt starts: --help and --version answer without a
// window, the network or the single-instance lock; --discover lists the appliances that answer
// without a window; Qt's own options (-platform, -style, ...) are left for QApplication; anything
// else is refused.
namespace cli {

inline constexpr int kUsageError = 2;

enum class Request { Run, Help, Version, Discover, Invalid };

enum class ListFormat { Table, Csv, Json };

// --discover's settings.
struct Discovery {
    std::chrono::milliseconds timeout{3000};
    ListFormat format = ListFormat::Table;
    std::vector<std::string> interfaces;  // the cards to send on; empty for every one
};

struct Parsed {
    Request request = Request::Run;
    std::string error;  // for Invalid: what was wrong, naming the argument
    Discovery discovery;
};

Parsed Parse(int argc, const char* const* argv);

// Prints the help, the version or the error. No value when the program should start (the window,
// or the discovery for Request::Discover); otherwise its exit status.
std::optional<int> Answer(const Parsed& parsed);
std::optional<int> Answer(int argc, const char* const* argv);

}  // namespace cli
