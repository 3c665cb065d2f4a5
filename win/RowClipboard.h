#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

// What Copy puts in the clipboard, as the system's formats: the texts of core::row_copy.
namespace win::row_clipboard {

// The registered "HTML Format": a header of byte offsets to the document and to the fragment,
// then the document around the fragment, all UTF-8.
std::string HtmlFormat(std::string_view utf8Fragment);

// One row: the tab-separated cells as text and the table with its header line as HTML.
void PutRow(HWND owner, const std::vector<std::string>& header,
            const std::vector<std::string>& cells);
// One cell's text alone.
void PutText(HWND owner, std::string_view latin1);

}  // namespace win::row_clipboard
