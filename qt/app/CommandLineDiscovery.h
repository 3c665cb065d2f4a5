#pragma once

#include "cli/CommandLine.h"

// vantriel-discovery --discover: listens on the appliance port, broadcasts one discovery request,
// collects the replies for the time-out and prints the appliances in MAC order. No window, no
// display, no single-instance lock. Returns the exit status: 0 when an appliance answered, 1 when
// none did, 2 when the port or the socket failed (the reason on standard error).
int RunCommandLineDiscovery(int& argc, char** argv, const cli::Discovery& settings);
