#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Settings.h"

// Where Export proposes to save: today's dated name in the folder of the last export, which the
// user's settings remember.
namespace core::export_destination {

// The folders to fall back on when the last export's folder is unknown or gone, in order, and
// how to tell that a folder exists. Paths are UTF-8.
struct Folders {
    std::string documents;
    std::string home;
    std::function<bool(const std::string&)> exists;
};

// "appliances-YYYY-MM-DD.csv" in the last export's folder, else in the documents folder, else in
// the home folder.
std::string ProposedPath(const Settings& settings, const Folders& folders,
                         std::string_view isoDate);

void RememberFolder(Settings& settings, std::string_view folder);

}  // namespace core::export_destination
