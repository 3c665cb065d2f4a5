/*
 * Writes one JSON line: the event name, then each field in the given order, all escaped with
 * JsonEscape, flushed at once.
 */
#include "EventPrinter.h"

#include <cstdio>

#include "DatagramLog.h"

void PrintEvent(std::string_view event, const EventFields& fields) {
    std::string line = R"({"event":")" + sim::JsonEscape(event) + "\"";
    for (const auto& [name, value] : fields) {
        line += ",\"" + sim::JsonEscape(name) + "\":\"" + sim::JsonEscape(value) + "\"";
    }
    line += "}\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}
