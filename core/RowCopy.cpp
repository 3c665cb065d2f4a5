/*
 * Builds the two clipboard texts for a row: the cells joined by tabs, and a two-row HTML table
 * whose cells are escaped so cell text cannot open tags or entities.
 */
#include "core/RowCopy.h"

namespace core::row_copy {

namespace {

// Only <, >, & and " are replaced. Every other byte, Latin-1 ones included, is copied as it is, so
// "a&b" becomes "a&amp;b".
std::string HtmlEscaped(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '&':
                escaped += "&amp;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string HtmlRow(const std::vector<std::string>& cells, const std::string& tag) {
    std::string row = "<tr>";
    for (const std::string& cell : cells) {
        row += "<" + tag + ">" + HtmlEscaped(cell) + "</" + tag + ">";
    }
    return row + "</tr>";
}

}  // namespace

std::string PlainText(const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // No tab goes before the first cell. An empty row gives "", and cells {"a","","b"} give
        // "a\t\tb".
        text.append(i == 0 ? "" : "\t").append(cells[i]);
    }
    return text;
}

std::string HtmlTable(const std::vector<std::string>& header,
                      const std::vector<std::string>& cells) {
    // The header row uses th cells and the data row td cells.
    return "<table>" + HtmlRow(header, "th") + HtmlRow(cells, "td") + "</table>";
}

}  // namespace core::row_copy
