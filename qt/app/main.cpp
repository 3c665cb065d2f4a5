#include "app/CommandLineDiscovery.h"
#include "app/Startup.h"
#include "cli/CommandLine.h"

int main(int argc, char** argv) {
    const cli::Parsed parsed = cli::Parse(argc, argv);
    if (const auto status = cli::Answer(parsed)) {
        return *status;
    }
    if (parsed.request == cli::Request::Discover) {
        return RunCommandLineDiscovery(argc, argv, parsed.discovery);
    }
    return RunApplication(argc, argv);
}
