#pragma once

#include <string>
#include <vector>

#include "core/TableExport.h"

// Rows of appliance texts as a table for a terminal: columns aligned, two spaces apart, a header
// line first. Control characters and the backslash are escaped (\n, \t, \x1b, \\) so that no
// appliance text can move the cursor or change the terminal; the other Latin-1 bytes come out as
// UTF-8.
namespace core::table_export {

std::string TerminalTable(const TextRow& header, const std::vector<TextRow>& rows);

// One text as the terminal table shows it.
std::string Escaped(std::string_view latin1);

}  // namespace core::table_export
