#pragma once

#include <string>
#include <vector>

class QMimeData;

// What Copy puts in the clipboard for one table row: the texts of core::row_copy.
QMimeData* RowMimeData(const std::vector<std::string>& header,
                       const std::vector<std::string>& cells);
