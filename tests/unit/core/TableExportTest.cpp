/*
 * Checks how one header and a list of text rows are rendered as CSV, as a JSON array of objects
 * keyed by the header, and as an aligned terminal table, and how a file name's extension picks CSV
 * or JSON. Each renderer returns the whole text, so the tests compare complete strings, including
 * line ends and the re-encoding of bytes above 0x7F.
 */
#include "core/TableExport.h"
#include "core/TerminalTable.h"

#include <gtest/gtest.h>

namespace {

using core::table_export::Format;

const core::table_export::TextRow kHeader = {"MAC Address", "ServerRef"};

// A field is quoted only for a comma, a quote, CR, LF or a leading or trailing blank, and inner
// quotes are doubled. A tab or a NUL byte passes unquoted. Each byte above 0x7F becomes two UTF-8
// bytes, so 0xE9 becomes C3 A9.
TEST(TableExportTest, CsvQuotesOnlyTheFieldsThatNeedItAndWritesUtf8) {
    const struct {
        std::string text;
        std::string field;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {" padded ", "\" padded \""},
        {"tab\there", "tab\there"},
        {"caf\xe9 \xff", "caf\xc3\xa9 \xc3\xbf"},
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::table_export::Csv(kHeader, {{"02-00", c.text}}),
                  "MAC Address,ServerRef\r\n02-00," + c.field + "\r\n");
    }
    // With no rows, the output is the header line alone, still ended by CRLF.
    EXPECT_EQ(core::table_export::Csv(kHeader, {}), "MAC Address,ServerRef\r\n");
}

TEST(TableExportTest, JsonKeepsEveryTextExactWithEscapes) {
    // With no rows, the header is not used at all and the output is an empty array.
    EXPECT_EQ(core::table_export::Json(kHeader, {}), "[]\n");
    EXPECT_EQ(core::table_export::Json(
                  kHeader, {{"02-00", std::string("q\"b\\s\x01\n\x7f\xe9\0", 10)}, {"02-01", ""}}),
              "[\n"
              "  {\"MAC Address\": \"02-00\", \"ServerRef\": \"q\\\"b\\\\s\\u0001\\u000a\\u007f"
              "\xc3\xa9\\u0000\"},\n"
              "  {\"MAC Address\": \"02-01\", \"ServerRef\": \"\"}\n"
              "]\n");
}

// The extension matches in any letter case; a bare "csv" with no dot, and an empty name, give no
// format.
TEST(TableExportTest, TheFileNameExtensionChoosesTheFormat) {
    EXPECT_EQ(core::table_export::FormatOfFile("/tmp/list.csv"), Format::Csv);
    EXPECT_EQ(core::table_export::FormatOfFile("LIST.CSV"), Format::Csv);
    EXPECT_EQ(core::table_export::FormatOfFile("list.Json"), Format::Json);
    EXPECT_EQ(core::table_export::FormatOfFile("list.txt"), std::nullopt);
    EXPECT_EQ(core::table_export::FormatOfFile("csv"), std::nullopt);
    EXPECT_EQ(core::table_export::FormatOfFile(""), std::nullopt);
}

// Each column but the last is padded to its widest cell plus two blanks: "MAC Address" and
// "02-01-02-03" give 13, and "27374" gives 7. The last column is unpadded, so an empty cell ends
// the line. 0x1B, NUL and 0x9B become \xNN, CR, LF and tab become \r \n \t, and backslash is
// doubled, while 0xE9 is re-encoded as UTF-8.
TEST(TerminalTableTest, AlignsColumnsAndEscapesWhatCouldDriveTheTerminal) {
    EXPECT_EQ(core::table_export::TerminalTable(
                  {"MAC Address", "Port", "ServerRef"},
                  {{"02-00", "27374", "caf\xe9"},
                   {"02-01-02-03", "80", ""},
                   {"02-02", "1", std::string("\x1b[2J\r\n\t\\\0\x9b", 10)}}),
              "MAC Address  Port   ServerRef\n"
              "02-00        27374  caf\xc3\xa9\n"
              "02-01-02-03  80\n"
              "02-02        1      \\x1b[2J\\r\\n\\t\\\\\\x00\\x9b\n");
}

}  // namespace
