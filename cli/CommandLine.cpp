/*
 * Reads the command line into a Parsed request and answers the requests that need no window. Parse
 * walks the arguments once and returns Invalid at the first wrong one. Help beats version, and
 * both beat --discover, whatever order they come in. Qt's options are only checked against a table
 * and skipped, their values included, and nothing of them is stored. Answer prints the help, the
 * version or the error and gives the exit status, or gives nothing for Run and Discover so that
 * the caller goes on to the window or the discovery.
 */
#include "cli/CommandLine.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/ApplicationTitle.h"
#include "core/VersionInfo.h"

namespace cli {

namespace {

// The name that error messages and the --help hint in Answer print as the program's.
constexpr const char* kProgram = "vantriel-discovery";

// How a Qt option takes its value: none, the next argument, or after "=" in the same one.
enum class Form { Flag, Next, NextOrEquals };

// One row of kQtOptions: Parse accepts the option with one dash or two and, by its form, skips the
// argument after it or takes a value after '='.
struct QtOption {
    std::string_view name;  // without the leading dash
    Form form;
};

// The options QCoreApplication, QGuiApplication, QApplication and the X11 plug-in take out of the
// command line.
constexpr std::array kQtOptions{
    QtOption{"platform", Form::Next},
    QtOption{"platformpluginpath", Form::Next},
    QtOption{"platformtheme", Form::Next},
    QtOption{"plugin", Form::Next},
    QtOption{"qwindowgeometry", Form::Next},
    QtOption{"qwindowtitle", Form::Next},
    QtOption{"qwindowicon", Form::Next},
    QtOption{"geometry", Form::Next},
    QtOption{"title", Form::Next},
    QtOption{"icon", Form::Next},
    QtOption{"display", Form::Next},
    QtOption{"name", Form::Next},
    QtOption{"session", Form::Next},
    QtOption{"style", Form::NextOrEquals},
    QtOption{"stylesheet", Form::NextOrEquals},
    QtOption{"qmljsdebugger", Form::NextOrEquals},
    QtOption{"visual", Form::Next},
    QtOption{"reverse", Form::Flag},
    QtOption{"widgetcount", Form::Flag},
    QtOption{"nograb", Form::Flag},
    QtOption{"dograb", Form::Flag},
    QtOption{"qdevel", Form::Flag},
    QtOption{"qdebug", Form::Flag},
    QtOption{"testability", Form::Flag},
};

// Printed as it stands by Answer; the statuses it lists are kUsageError here and the statuses
// RunDiscovery returns.
constexpr const char* kHelp =
    "Usage: vantriel-discovery [OPTION]...\n"
    "Finds the Tolvarin QBX load-balancing appliances on the local network segment by UDP\n"
    "broadcast on port 27374, lists them with their network settings, and changes an\n"
    "appliance's address settings, opens its web console, reboots it, powers it off or restores\n"
    "its factory defaults.\n"
    "\n"
    "Options:\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n"
    "      --discover      broadcast one discovery request, list the appliances that answer\n"
    "                      in MAC order and exit, without a window\n"
    "      --timeout SECONDS  how long --discover waits for answers (0.1 to 60; default 3)\n"
    "      --format FORMAT    how --discover lists them: table (default), csv or json\n"
    "      --interface NAME   send --discover's request only out of this network card\n"
    "                         (repeatable; default: every card that can broadcast)\n"
    "\n"
    "Qt's own options are accepted too, among them:\n"
    "  -platform NAME      the window system plug-in (xcb, wayland, offscreen, ...)\n"
    "  -display DISPLAY    the X display to use\n"
    "  -style NAME         the widget style (Fusion, Windows, ...)\n"
    "  -reverse            lay the window out from right to left\n"
    "\n"
    "One instance runs per user: a second start brings the first window forward and exits.\n"
    "Power Off and Factory Defaults are shown when /etc/xdg/Quorradine/TolvarinProxyServer.ini\n"
    "(or the same path under $XDG_CONFIG_DIRS) holds PowerOff=1 in its [General] section.\n"
    "\n"
    "Exit status: 0 when the window was closed or a running instance was brought forward,\n"
    "1 when start-up failed, 2 for a wrong command line. With --discover: 0 when at least one\n"
    "appliance answered, 1 when none did, 2 for a wrong command line or when port 27374 cannot\n"
    "be used (another program, the window included, holds it). See vantriel-discovery(1).\n";

// An exact, case-sensitive match found by a linear pass over the table; null for any other name,
// which Parse then reports as an unknown option.
const QtOption* FindQtOption(std::string_view name) {
    for (const QtOption& option : kQtOptions) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// The discovery settings stay at their defaults; only the error text matters to Answer.
Parsed Invalid(std::string error) {
    return Parsed{Request::Invalid, std::move(error), {}};
}

// Reads seconds as from_chars reads a double, so '2.5' and '1e1' pass, while '3s' and an empty
// text fail because the whole text must be the number.
std::optional<std::chrono::milliseconds> Timeout(std::string_view text) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The negated comparisons also turn away NaN, which compares false both ways; infinity fails
    // the upper bound.
    if (error != std::errc() || end != text.data() + text.size() || !(seconds >= 0.1) ||
        !(seconds <= 60)) {
        return std::nullopt;
    }
    // Rounded to whole milliseconds: 2.5 gives 2500, and 0.1234 gives 123.
    return std::chrono::milliseconds(std::lround(seconds * 1000));
}

// Only the three lowercase names are taken; 'CSV' or 'Table' gives no value, and Parse reports the
// text.
std::optional<ListFormat> Format(std::string_view text) {
    if (text == "table") {
        return ListFormat::Table;
    }
    if (text == "csv") {
        return ListFormat::Csv;
    }
    if (text == "json") {
        return ListFormat::Json;
    }
    return std::nullopt;
}

}  // namespace

// The first wrong argument ends the walk with Invalid, even after --help, so a bad line is
// reported instead of the help being shown.
Parsed Parse(int argc, const char* const* argv) {
    Parsed parsed;
    bool discover = false;
    bool discoveryOption = false;  // --timeout, --format or --interface seen
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            parsed.request = Request::Help;
            continue;
        }
        if (argument == "--version") {
            // Help wins when both are asked for.
            if (parsed.request == Request::Run) {
                parsed.request = Request::Version;
            }
            continue;
        }
        if (argument == "--discover") {
            discover = true;
            continue;
        }
        // These three always take the next argument. A later --timeout or --format overrides an
        // earlier one, while each --interface adds a card.
        if (argument == "--timeout" || argument == "--format" || argument == "--interface") {
            // Consuming the value here keeps the loop from reading it as an argument of its own.
            if (++i == argc) {
                return Invalid("option '" + std::string(argument) + "' needs a value");
            }
            const std::string_view value = argv[i];
            // Noted for any of the three, so that using them without --discover can be refused
            // once the walk is over.
            discoveryOption = true;
            if (argument == "--timeout") {
                const auto timeout = Timeout(value);
                if (!timeout) {
                    return Invalid("--timeout takes seconds from 0.1 to 60, not '" +
                                   std::string(value) + "'");
                }
                parsed.discovery.timeout = *timeout;
            } else if (argument == "--interface") {
                parsed.discovery.interfaces.emplace_back(value);
            } else {
                const auto format = Format(value);
                if (!format) {
                    return Invalid("--format takes table, csv or json, not '" + std::string(value) +
                                   "'");
                }
                parsed.discovery.format = *format;
            }
            continue;
        }
        // A bare '-' or a word without a leading dash cannot be a Qt option.
        if (argument.size() < 2 || argument[0] != '-') {
            return Invalid("unexpected argument '" + std::string(argument) + "'");
        }
        // Qt takes its options with one dash or two.
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        // '-style=Fusion' splits into the name 'style' and a value. '=' is allowed only for
        // NextOrEquals options, so '-platform=xcb' is refused as unknown.
        const std::size_t equals = name.find('=');
        const bool hasEquals = equals != std::string_view::npos;
        if (hasEquals) {
            name = name.substr(0, equals);
        }
        const QtOption* option = FindQtOption(name);
        if (option == nullptr || (hasEquals && option->form != Form::NextOrEquals)) {
            return Invalid("unknown option '" + std::string(argument) + "'");
        }
        // The option is not stored: for '-platform xcb' the ++i passes over 'xcb', and both stay
        // in argv for QApplication.
        const bool valueFollows = !hasEquals && option->form != Form::Flag;
        if (valueFollows && ++i == argc) {
            return Invalid("option '" + std::string(argument) + "' needs a value");
        }
    }
    // Checked after the walk, since --discover may come after its options.
    if (discoveryOption && !discover) {
        return Invalid("--timeout, --format and --interface go with --discover");
    }
    // Help and Version keep precedence over --discover.
    if (discover && parsed.request == Request::Run) {
        parsed.request = Request::Discover;
    }
    return parsed;
}

std::optional<int> Answer(int argc, const char* const* argv) {
    return Answer(Parse(argc, argv));
}

std::optional<int> Answer(const Parsed& parsed) {
    switch (parsed.request) {
        case Request::Run:
        case Request::Discover:
            // No value: the caller goes on to the window or the discovery.
            return std::nullopt;
        case Request::Help:
            std::fputs(kHelp, stdout);
            break;
        case Request::Version: {
            const std::optional<core::VersionInfo> info = core::OwnVersionInfo();
            std::printf("%s\n", core::kApplicationTitle);
            if (info) {
                std::printf("%s\n", core::AboutVersionLine(*info).c_str());
            }
            if (info && info->legalCopyright) {
                std::printf("%s\n", info->legalCopyright->c_str());
            }
            break;
        }
        case Request::Invalid:
            // For example "vantriel-discovery: unexpected argument 'x' (try 'vantriel-discovery
            // --help')", with kUsageError as the status.
            std::fprintf(stderr, "%s: %s (try '%s --help')\n", kProgram, parsed.error.c_str(),
                         kProgram);
            return kUsageError;
    }
    // Help and Version succeed only if stdout takes the text; a failed flush gives EXIT_FAILURE.
    return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace cli
