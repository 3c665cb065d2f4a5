/*
 * Tests where an export is proposed. The dated file name goes in the remembered folder if that
 * folder still exists, otherwise in the documents folder, otherwise in the home folder. The folder
 * is remembered under one settings key.
 */
#include "core/ExportDestination.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/FakeSettings.h"

namespace {

using core::export_destination::ProposedPath;

TEST(ExportDestinationTest, ProposesTheDatedNameInTheFirstFolderThatExists) {
    const struct {
        const char* name;
        const char* lastFolder;  // nullptr: never exported
        std::set<std::string> existing;
        const char* proposed;
    } cases[] = {
        {"last export's folder",
         "/srv/lists",
         {"/srv/lists", "/home/u/Documents"},
         "/srv/lists/appliances-2026-12-13.csv"},
        {"last folder gone",
         "/srv/lists",
         {"/home/u/Documents"},
         "/home/u/Documents/appliances-2026-12-13.csv"},
        {"never exported",
         nullptr,
         {"/home/u/Documents"},
         "/home/u/Documents/appliances-2026-12-13.csv"},
        {"no documents folder", nullptr, {}, "/home/u/appliances-2026-12-13.csv"},
        {"trailing slash", "/srv/lists/", {"/srv/lists/"}, "/srv/lists/appliances-2026-12-13.csv"},
        {"the root", "/", {"/"}, "/appliances-2026-12-13.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSettings settings;
        if (c.lastFolder != nullptr) {
            core::export_destination::RememberFolder(settings, c.lastFolder);
        }
        // Folders takes the documents path, the home path and an existence check. The check
        // answers from the case's set.
        const core::export_destination::Folders folders{
            "/home/u/Documents", "/home/u",
            [&c](const std::string& folder) { return c.existing.count(folder) > 0; }};
        // The trailing slash and root cases show that a folder already ending in '/' gets no
        // second slash before the name.
        EXPECT_EQ(ProposedPath(settings, folders, "2026-12-13"), c.proposed);
    }
}

TEST(ExportDestinationTest, RemembersTheFolderUnderItsKey) {
    FakeSettings settings;
    // The path bytes are stored under the key exactly as given.
    core::export_destination::RememberFolder(settings, "/srv/caf\xc3\xa9");
    EXPECT_EQ(settings.texts,
              (std::map<std::string, std::string>{{"Export/Folder", "/srv/caf\xc3\xa9"}}));
}

}  // namespace
