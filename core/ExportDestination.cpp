/*
 * Proposes the export path, dated, in the remembered folder, else documents, else home, taking the
 * first that is set and exists, and saves the user's chosen folder for next time.
 */
#include "core/ExportDestination.h"

namespace core::export_destination {

namespace {

constexpr std::string_view kFolderKey = "Export/Folder";

std::string FilePath(std::string folder, std::string_view name) {
    // One trailing slash is dropped, then one is added, so "/x/" and "/x" both give "/x/name"; "/"
    // gives "/name", as does an empty folder.
    if (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder.append(name);
}

}  // namespace

std::string ProposedPath(const Settings& settings, const Folders& folders,
                         std::string_view isoDate) {
    std::string folder = folders.home;
    for (const std::string& candidate : {settings.Text(kFolderKey), folders.documents}) {
        if (!candidate.empty() && folders.exists(candidate)) {
            folder = candidate;
            break;
        }
    }
    return FilePath(std::move(folder), "appliances-" + std::string(isoDate) + ".csv");
}

void RememberFolder(Settings& settings, std::string_view folder) {
    settings.SetText(kFolderKey, folder);
}

}  // namespace core::export_destination
