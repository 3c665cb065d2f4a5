/*
 * Serialises text rows as CSV or JSON, converting each cell from Latin-1 to UTF-8 through Utf8 on
 * the way. FormatOfFile picks the format from the file extension, ignoring case, and Write
 * dispatches on it. CSV writes the header line first and decides quoting field by field. JSON
 * pairs each row's cells with the header texts.
 */
#include "core/TableExport.h"

#include <algorithm>
#include <cstdio>

namespace core::table_export {

namespace {

// Only A–Z in text are folded, so the suffix must be given in lower case; "LIST.CSV" matches
// ".csv".
bool EndsWithFolded(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char s, char t) {
               return s == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
           });
}

std::string CsvField(std::string_view text) {
    // The test runs on the Latin-1 input. The characters it looks for are ASCII, so the UTF-8 text
    // holds the same ones. " a" becomes "\" a\"", and say "hi" becomes "say ""hi""" in quotes.
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    const std::string utf8 = Utf8(text);
    if (!quoted) {
        return utf8;
    }
    std::string field = "\"";
    for (const char c : utf8) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    return field + '"';
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : Utf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[7];
            // Six characters plus the terminator fill the seven bytes.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace

std::optional<Format> FormatOfFile(std::string_view fileName) {
    if (EndsWithFolded(fileName, ".csv")) {
        return Format::Csv;
    }
    if (EndsWithFolded(fileName, ".json")) {
        return Format::Json;
    }
    return std::nullopt;
}

std::string Utf8(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // Each Latin-1 byte is a code point below U+0100, so two bytes always suffice. 0xE9
            // gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
            utf8 += static_cast<char>(0xC0 | byte >> 6);
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::string Csv(const TextRow& header, const std::vector<TextRow>& rows) {
    std::string out;
    const auto line = [&out](const TextRow& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i != 0) {
                out += ',';
            }
            out += CsvField(fields[i]);
        }
        out += "\r\n";
    };
    line(header);
    // Each row is written with as many fields as it holds, whatever the header's length.
    std::for_each(rows.begin(), rows.end(), line);
    return out;
}

std::string Json(const TextRow& header, const std::vector<TextRow>& rows) {
    std::string out = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += r == 0 ? "\n  {" : ",\n  {";
        // Pairs stop at the shorter of header and row: extra cells are dropped and missing ones
        // give no key. Repeated header texts give repeated keys.
        for (std::size_t i = 0; i < header.size() && i < rows[r].size(); ++i) {
            out += (i == 0 ? "" : ", ") + JsonString(header[i]) + ": " + JsonString(rows[r][i]);
        }
        out += '}';
    }
    // No rows gives "[]\n".
    return out + (rows.empty() ? "]\n" : "\n]\n");
}

std::string Write(Format format, const TextRow& header, const std::vector<TextRow>& rows) {
    // Any format other than Csv writes JSON.
    return format == Format::Csv ? Csv(header, rows) : Json(header, rows);
}

}  // namespace core::table_export
