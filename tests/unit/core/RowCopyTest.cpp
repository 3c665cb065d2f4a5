/*
 * Tests the two forms a copied row takes: its cells joined by tabs, and an HTML table with a
 * header row. In the table, <, >, & and double quotes are escaped, while single quotes and bytes
 * above 127 stay as they are.
 */
#include "core/RowCopy.h"

#include <gtest/gtest.h>

namespace {

TEST(RowCopyTest, PlainTextIsTheCellsTabSeparated) {
    EXPECT_EQ(core::row_copy::PlainText({"02-00", "", "caf\xe9"}), "02-00\t\tcaf\xe9");
    EXPECT_EQ(core::row_copy::PlainText({}), "");
}

TEST(RowCopyTest, HtmlTableHasTheHeaderLineAndEscapesMarkup) {
    EXPECT_EQ(core::row_copy::HtmlTable({"MAC Address", "ServerRef"},
                                        {"02-00", "<b>\"R&D\"</b> 'x' caf\xe9"}),
              "<table><tr><th>MAC Address</th><th>ServerRef</th></tr>"
              "<tr><td>02-00</td><td>&lt;b&gt;&quot;R&amp;D&quot;&lt;/b&gt; 'x' caf\xe9</td></tr>"
              "</table>");
}

}  // namespace
