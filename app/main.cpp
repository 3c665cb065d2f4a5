/*
 * Answers command-line requests itself; otherwise runs the whole application.
 */
#include "app/CommandLine.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    if (const auto status = command_line::Answer(argc, argv)) {
        return *status;
    }
    return RunApplication(argc, argv);
}
