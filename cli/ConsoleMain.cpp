// vantriel-discovery-console: the Windows console program. It answers --help and --version and
// lists the appliances with --discover, exactly as the Linux program does.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "cli/CommandLine.h"
#include "cli/Discovery.h"
#include "core/WindowsCollator.h"

int main(int argc, char** argv) {
    // The bytes written are the Linux program's: LF line ends (CSV's own CRLF stays as it is),
    // UTF-8 text, and a console that shows UTF-8.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);

    cli::Parsed parsed = cli::Parse(argc, argv);
    if (parsed.request == cli::Request::Run) {
        // There is no window to start here.
        parsed = {cli::Request::Invalid,
                  "this console program only lists the appliances: give "
                  "--discover",
                  {}};
    }
    if (const auto status = cli::Answer(parsed)) {
        return *status;
    }
    return cli::RunDiscovery(parsed.discovery, core::WindowsCollator());
}
