/*
 * Entry point of the appliance simulator. It parses the arguments and prints help, or runs the
 * network check before anything is opened. It then builds the stop signals, log, socket, request
 * handler and dropper, and runs the simulator until a stop signal. Any exception along the way
 * becomes one message on stderr and exit status 2.
 */
#include <iostream>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "DatagramLog.h"
#include "NamespaceGuard.h"
#include "ReplyDropper.h"
#include "RequestHandler.h"
#include "SimOptions.h"
#include "SimSocket.h"
#include "Simulator.h"
#include "StopSignals.h"

int main(int argc, char** argv) {
    try {
        const sim::SimOptions options =
            sim::ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << sim::HelpText();
            return 0;
        }
        sim::RequireSafeNetwork(options);

        // Created before the long-running parts so that, from here on, a stop signal sets the flag
        // instead of ending the process, and log.Stop still runs.
        const sim::StopSignals signals;
        sim::DatagramLog log(options.logPath);
        sim::SimSocket socket(options.bindAddress, options.port);
        sim::RequestHandler handler(
            options.appliances,
            sim::ChallengeSource(options.challengeSeed.value_or(std::random_device()())),
            options.acceptChallenge, options.extras);
        sim::ReplyDropper dropper(options.dropEvery, options.dropRate, options.dropSeed);

        log.Ready(socket.Local().Text(), handler.appliances().size());
        // Run returns only after a stop request.
        sim::Simulator(socket, handler, log, dropper, signals,
                       {options.reply, options.targetPort, options.delay})
            .Run();
        log.Stop();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "appliance-sim: " << error.what() << "\n";
        // Bad command lines and failed setup share status 2; help and a normal stop return 0.
        return 2;
    }
}
