#include "app/LocaleCollator.h"
#include "app/Startup.h"
#include "cli/CommandLine.h"
#include "cli/Discovery.h"

int main(int argc, char** argv) {
    const cli::Parsed parsed = cli::Parse(argc, argv);
    if (const auto status = cli::Answer(parsed)) {
        return *status;
    }
    if (parsed.request == cli::Request::Discover) {
        // The order of the window's table: Qt's collation of the user's locale.
        return cli::RunDiscovery(parsed.discovery, LocaleCollator());
    }
    return RunApplication(argc, argv);
}
