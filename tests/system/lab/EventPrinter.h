#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using EventFields = std::vector<std::pair<std::string, std::string>>;

// The lab client's output: one JSON object per line, {"event":...,"key":"value",...}, with the
// values escaped as the simulator's log escapes them, flushed per line.
void PrintEvent(std::string_view event, const EventFields& fields);
