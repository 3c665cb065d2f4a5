/*
 * Runs the Export command. It proposes a dated file name in a remembered or known folder, asks for
 * the path in the save dialog, and picks CSV or JSON from the name's extension, or else from the
 * chosen filter. It writes the table's shown rows through core::table_export and saves them
 * through a temporary file renamed over the target. On success the target's folder is remembered
 * in the settings for the next proposal; on failure the system's reason is shown in an error box.
 */
#include "win/ExportCommand.h"

#include <commdlg.h>
#include <shlobj.h>

#include <array>
#include <cstdio>

#include "core/ApplianceRow.h"
#include "core/ExportDestination.h"
#include "core/TableExport.h"
#include "win/ApplianceTable.h"
#include "win/MessageBoxes.h"
#include "win/Utf8Wide.h"

namespace win::export_command {

namespace {

// Description and pattern pairs, each ending in a nul; the literal's own terminator supplies the
// double nul that ends the list.
constexpr wchar_t kFilters[] = L"CSV files (*.csv)\0*.csv\0JSON files (*.json)\0*.json\0";
// After the dialog closes, nFilterIndex holds the chosen filter, counted the same way.
constexpr DWORD kJsonFilter = 2;  // counted from 1, in kFilters

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string utf8;
    // The path is freed on either outcome; a folder the shell cannot give yields an empty string.
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) {
        utf8 = Utf8FromWide(path);
    }
    CoTaskMemFree(path);
    return utf8;
}

std::string Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::array<char, 16> date{};
    // Year, month and day zero-padded to four, two and two digits; the buffer holds those ten
    // characters and the nul.
    std::snprintf(date.data(), date.size(), "%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
    return date.data();
}

// The proposed path from core may use forward slashes; the dialog and the name split below expect
// backslashes.
std::wstring NativeSeparators(std::wstring path) {
    for (wchar_t& unit : path) {
        unit = unit == L'/' ? L'\\' : unit;
    }
    return path;
}

std::wstring ProposedPath(const core::Settings& settings) {
    const core::export_destination::Folders folders{
        KnownFolder(FOLDERID_Documents), KnownFolder(FOLDERID_Profile),
        [](const std::string& folder) {
            // A folder is offered only when it exists and is a directory.
            const DWORD attributes = GetFileAttributesW(WideFromUtf8(folder).c_str());
            return attributes != INVALID_FILE_ATTRIBUTES &&
                   (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        }};
    return NativeSeparators(
        WideFromUtf8(core::export_destination::ProposedPath(settings, folders, Today())));
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    // A bare name lives in the current folder.
    return separator == std::wstring::npos ? L"." : path.substr(0, separator);
}

std::wstring SystemReason(DWORD error) {
    PWSTR text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<PWSTR>(&text), 0, nullptr);
    // Without system text, the reason falls back to "Error" and the code.
    std::wstring reason = text != nullptr ? text : L"Error " + std::to_wstring(error);
    LocalFree(text);
    // Trailing line breaks, periods and spaces are trimmed so that the reason reads well after a
    // colon in the error message.
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L'.' || reason.back() == L' ')) {
        reason.pop_back();
    }
    return reason;
}

bool WriteAll(const std::wstring& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                              nullptr) != FALSE &&
                    written == bytes.size() && FlushFileBuffers(file) != FALSE;
    // CloseHandle may overwrite the last error, so the write's error is kept and restored for the
    // caller.
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return ok;
}

}  // namespace

std::optional<std::wstring> Save(const std::wstring& path, const std::string& bytes) {
    std::array<wchar_t, MAX_PATH> temporary{};
    // The temporary file is created in the target's own folder, so the final move stays on the
    // same volume; a missing or unwritable folder fails here.
    if (GetTempFileNameW(FolderOf(path).c_str(), L"exp", 0, temporary.data()) == 0) {
        return SystemReason(GetLastError());
    }
    if (!WriteAll(temporary.data(), bytes) ||
        MoveFileExW(temporary.data(), path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == FALSE) {
        // The error is read before DeleteFileW can change it, and the temporary file is removed on
        // either failure.
        const DWORD error = GetLastError();
        DeleteFileW(temporary.data());
        return SystemReason(error);
    }
    return std::nullopt;
}

void Run(HWND owner, const ApplianceTable& table, core::Settings& settings) {
    const std::wstring proposed = ProposedPath(settings);
    std::array<wchar_t, 32768> file{};
    // The text after the last backslash is the name; with no backslash, npos + 1 wraps to 0 and
    // the whole string is used.
    const std::wstring name = proposed.substr(proposed.find_last_of(L'\\') + 1);
    // At most size - 1 units are copied into the zeroed buffer, so the name stays nul-terminated.
    name.copy(file.data(), file.size() - 1);
    const std::wstring folder = FolderOf(proposed);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilters;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = L"Export";
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    // A cancelled or failed dialog exports nothing.
    if (GetSaveFileNameW(&dialog) == FALSE) {
        return;
    }
    std::wstring path = file.data();
    // A name without a known extension gets the one of the chosen file type.
    std::optional<core::table_export::Format> format =
        core::table_export::FormatOfFile(Utf8FromWide(path));
    if (!format) {
        // Example: "hosts" saved with the JSON filter becomes "hosts.json" and is written as JSON.
        const bool json = dialog.nFilterIndex == kJsonFilter;
        format = json ? core::table_export::Format::Json : core::table_export::Format::Csv;
        path += json ? L".json" : L".csv";
    }
    const core::table_export::TextRow header(core::kColumnTitles.begin(),
                                             core::kColumnTitles.end());
    const std::string bytes = core::table_export::Write(*format, header, table.ShownRows());
    if (const std::optional<std::wstring> reason = Save(path, bytes)) {
        ShowError(owner, L"Could not export to " + path + L": " + *reason);
        return;
    }
    // The folder is remembered only after a successful save.
    core::export_destination::RememberFolder(settings, Utf8FromWide(FolderOf(path)));
}

}  // namespace win::export_command
