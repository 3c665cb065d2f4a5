#pragma once

#include <string>
#include <vector>

// What Copy puts in the clipboard for one table row: the cells tab-separated as plain text, and
// an HTML table with the header line for pasting into a spreadsheet or a document. Texts are
// Latin-1 bytes.
namespace core::row_copy {

std::string PlainText(const std::vector<std::string>& cells);
std::string HtmlTable(const std::vector<std::string>& header,
                      const std::vector<std::string>& cells);

}  // namespace core::row_copy
