/*
 * Lays out rows of Latin-1 texts as an aligned plain-text table. Every cell of the header and the
 * rows goes through Escaped first, column widths are then measured in UTF-8 characters over all
 * lines, and each line pads every cell but its last to its column's width plus two spaces.
 */
#include "core/TerminalTable.h"

#include <algorithm>
#include <cstdio>

namespace core::table_export {

namespace {

// Characters on the terminal: one per UTF-8 lead byte.
std::size_t Width(const std::string& utf8) {
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is two bytes but one
    // character.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

// The backslash and \n, \r, \t get named escapes; other bytes 0x00–0x1F and 0x7F–0x9F become
// lowercase \xNN, so ESC (0x1B) becomes \x1b; every remaining byte goes through Utf8 alone.
std::string Escaped(std::string_view latin1) {
    std::string out;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) {
            // Five bytes: four for \xNN plus the terminator.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += Utf8(std::string_view(&c, 1));
        }
    }
    return out;
}

std::string TerminalTable(const TextRow& header, const std::vector<TextRow>& rows) {
    std::vector<std::vector<std::string>> lines;
    lines.reserve(rows.size() + 1);
    const auto escapeAll = [](const TextRow& row) {
        std::vector<std::string> cells;
        std::transform(row.begin(), row.end(), std::back_inserter(cells),
                       [](const std::string& text) { return Escaped(text); });
        return cells;
    };
    lines.push_back(escapeAll(header));
    std::transform(rows.begin(), rows.end(), std::back_inserter(lines), escapeAll);

    // Columns are those of the header; a row's cells past the header's count are neither measured
    // nor printed.
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], Width(line[i]));
        }
    }
    std::string out;
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t i = 0; i < line.size() && i < widths.size(); ++i) {
            text += line[i];
            if (i + 1 < line.size()) {
                // widths[i] is the maximum over every line, so it is never below this cell's width
                // and the count cannot wrap.
                text.append(widths[i] - Width(line[i]) + 2, ' ');
            }
        }
        // No padding after the last column, nor when it is empty.
        text.erase(text.find_last_not_of(' ') + 1);
        out += text + '\n';
    }
    return out;
}

}  // namespace core::table_export
