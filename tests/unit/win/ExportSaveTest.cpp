/*
 * Checks win::export_command::Save, which returns std::nullopt when it writes the bytes to the
 * path and a non-empty text when it fails. The fixture makes a folder for each process under the
 * temporary path. TearDown removes whatever entries remain, trying each first as a file and then
 * as a folder. Contents and Write handle raw bytes, and Names lists the folder so the test can
 * show that no extra file is left beside the target.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "win/ExportCommand.h"

namespace {

std::string Contents(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A marker that none of the written contents equal, so a missing file fails the comparison
        // visibly.
        return "<none>";
    }
    std::array<char, 256> buffer{};
    DWORD read = 0;
    // A single read of at most 256 bytes, which covers the short contents these tests write.
    ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr);
    CloseHandle(file);
    return std::string(buffer.data(), read);
}

void Write(const std::wstring& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// A folder of the test's own under the system's temporary folder, removed with what it holds.
class ExportSaveTest : public testing::Test {
protected:
    void SetUp() override {
        std::array<wchar_t, MAX_PATH + 1> temporary{};
        GetTempPathW(static_cast<DWORD>(temporary.size()), temporary.data());
        // The process id keeps test processes running in parallel from sharing one folder.
        folder_ = std::wstring(temporary.data()) + L"export-save-" +
                  std::to_wstring(GetCurrentProcessId());
        // Creation fails if the folder already exists, and the test then stops instead of using
        // leftover entries.
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    }
    void TearDown() override {
        for (const std::wstring& name : Names()) {
            const std::wstring path = Path(name);
            if (!DeleteFileW(path.c_str())) {
                // DeleteFileW fails on a directory, so a failed delete is retried as a folder
                // removal; "taken.csv" needs this.
                RemoveDirectoryW(path.c_str());
            }
        }
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring Path(const std::wstring& name) const { return folder_ + L"\\" + name; }

    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW(Path(L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) {
            return names;
        }
        do {
            const std::wstring name = found.cFileName;
            // FindFirstFileW also lists the "." and ".." entries, and these must not count as
            // files left behind.
            if (name != L"." && name != L"..") {
                names.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

    std::wstring folder_;
};

// The file is replaced whole or not at all, and no temporary file stays beside it either way.
TEST_F(ExportSaveTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
    Write(Path(L"list.csv"), "old contents");

    // A folder that is a file: the temporary file cannot be made.
    const std::optional<std::wstring> noFolder =
        win::export_command::Save(Path(L"list.csv") + L"\\inner.csv", "new contents");
    ASSERT_TRUE(noFolder.has_value());
    EXPECT_FALSE(noFolder->empty());

    // A target that is a folder: the temporary file is made, and cannot be moved over it.
    ASSERT_TRUE(CreateDirectoryW(Path(L"taken.csv").c_str(), nullptr));
    const std::optional<std::wstring> taken =
        win::export_command::Save(Path(L"taken.csv"), "new contents");
    ASSERT_TRUE(taken.has_value());
    EXPECT_FALSE(taken->empty());
    EXPECT_EQ(Contents(Path(L"list.csv")), "old contents");
    // After both failures, only the two names the test made are present, and list.csv still holds
    // its old text.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"list.csv", L"taken.csv"}));

    // A successful save returns std::nullopt and replaces the contents, and again no other entry
    // appears.
    EXPECT_EQ(win::export_command::Save(Path(L"list.csv"), "new contents"), std::nullopt);
    EXPECT_EQ(Contents(Path(L"list.csv")), "new contents");
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"list.csv", L"taken.csv"}));
}

}  // namespace
