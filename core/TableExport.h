#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Rows of appliance texts written as CSV or JSON, in UTF-8. The texts come as the Latin-1 bytes
// the appliances sent and are written exactly, whatever bytes they hold.
namespace core::table_export {

enum class Format { Csv, Json };

using TextRow = std::vector<std::string>;

// The format a file name asks for by its extension (.csv, .json, any letter case).
std::optional<Format> FormatOfFile(std::string_view fileName);

// RFC 4180: a header line, then one line per row, CRLF line ends; fields quoted when they hold a
// comma, a quote, CR or LF, or begin or end with a space.
std::string Csv(const TextRow& header, const std::vector<TextRow>& rows);
// An array of objects, one per row, keyed by the header's texts.
std::string Json(const TextRow& header, const std::vector<TextRow>& rows);
std::string Write(Format format, const TextRow& header, const std::vector<TextRow>& rows);

// Latin-1 bytes as UTF-8.
std::string Utf8(std::string_view latin1);

}  // namespace core::table_export
