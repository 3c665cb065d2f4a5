#include "app/CommandLine.h"
#include "app/CommandLineDiscovery.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    const command_line::Parsed parsed = command_line::Parse(argc, argv);
    if (const auto status = command_line::Answer(parsed)) {
        return *status;
    }
    if (parsed.request == command_line::Request::Discover) {
        return RunCommandLineDiscovery(argc, argv, parsed.discovery);
    }
    return RunApplication(argc, argv);
}
