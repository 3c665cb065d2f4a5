/*
 * Puts a table row on the clipboard, or one cell as text alone. A row goes in as UTF-16 text and
 * as the registered HTML format. OpenClipboardFor opens and empties the clipboard for the span of
 * a scope. SetData copies each format into movable global memory handed to the system. HtmlFormat
 * builds the header of byte offsets that the HTML format needs around the fragment.
 */
#include "win/RowClipboard.h"

#include <cstring>
#include <stdexcept>

#include "base/Latin1Wide.h"
#include "core/RowCopy.h"
#include "core/TableExport.h"

namespace win::row_clipboard {

namespace {

constexpr std::string_view kDocumentStart = "<html><body>\r\n<!--StartFragment-->";
constexpr std::string_view kDocumentEnd = "<!--EndFragment-->\r\n</body></html>";

// Moves `bytes` into global memory that the clipboard owns once it is set.
void SetData(UINT format, const void* bytes, std::size_t size) {
    // Allocation failure throws, and the caller's OpenClipboardFor still closes the clipboard as
    // the stack unwinds.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) {
        throw std::runtime_error("Out of memory");
    }
    std::memcpy(GlobalLock(memory), bytes, size);
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds, the clipboard owns the memory, so it is freed here only when
    // that call fails.
    if (SetClipboardData(format, memory) == nullptr) {
        GlobalFree(memory);
    }
}

void SetText(std::string_view latin1) {
    const std::wstring text = base::WideFromLatin1(latin1);
    // The byte size includes the terminating null unit.
    SetData(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// Empties the clipboard for new contents and closes it again when done.
class OpenClipboardFor {
public:
    explicit OpenClipboardFor(HWND owner) {
        if (OpenClipboard(owner) == FALSE) {
            throw std::runtime_error("The clipboard is in use");
        }
        // Emptying the clipboard also makes the window that opened it the clipboard's owner.
        EmptyClipboard();
    }
    ~OpenClipboardFor() { CloseClipboard(); }
    OpenClipboardFor(const OpenClipboardFor&) = delete;
    OpenClipboardFor& operator=(const OpenClipboardFor&) = delete;
};

}  // namespace

std::string HtmlFormat(std::string_view utf8Fragment) {
    // Every offset is written in ten digits, so the header's size is known before them.
    const auto header = [](std::size_t startHtml, std::size_t endHtml, std::size_t startFragment,
                           std::size_t endFragment) {
        // Pads each offset with leading zeros to ten digits; for example, 105 becomes
        // "0000000105".
        const auto digits = [](std::size_t offset) {
            std::string text = std::to_string(offset);
            return std::string(10 - text.size(), '0') + text;
        };
        return "Version:0.9\r\nStartHTML:" + digits(startHtml) + "\r\nEndHTML:" + digits(endHtml) +
               "\r\nStartFragment:" + digits(startFragment) +
               "\r\nEndFragment:" + digits(endFragment) + "\r\n";
    };
    // A header built with zeros has the same length as the final one, because every offset takes
    // ten digits. So startHtml is simply the header's length, and each later offset adds the byte
    // size of the part before it.
    const std::size_t startHtml = header(0, 0, 0, 0).size();
    const std::size_t startFragment = startHtml + kDocumentStart.size();
    // The offsets count UTF-8 bytes, so the fragment's byte size is used, not a character count.
    const std::size_t endFragment = startFragment + utf8Fragment.size();
    const std::size_t endHtml = endFragment + kDocumentEnd.size();
    return header(startHtml, endHtml, startFragment, endFragment)
        .append(kDocumentStart)
        .append(utf8Fragment)
        .append(kDocumentEnd);
}

void PutRow(HWND owner, const std::vector<std::string>& header,
            const std::vector<std::string>& cells) {
    // The format id is registered on the first call and reused afterwards; the system gives the
    // same id for the same name.
    static const UINT kHtmlFormat = RegisterClipboardFormatW(L"HTML Format");
    // The HTML is built before the clipboard is opened. A throw here therefore leaves the
    // clipboard's contents as they were, and the clipboard is held open only for the two copies.
    const std::string html =
        HtmlFormat(core::table_export::Utf8(core::row_copy::HtmlTable(header, cells)));
    const OpenClipboardFor clipboard(owner);
    SetText(core::row_copy::PlainText(cells));
    // The size counts one more byte than the string, so its terminating zero is copied too.
    SetData(kHtmlFormat, html.c_str(), html.size() + 1);
}

void PutText(HWND owner, std::string_view latin1) {
    const OpenClipboardFor clipboard(owner);
    SetText(latin1);
}

}  // namespace win::row_clipboard
