#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orbeat {

// The packaged table of texts read for one language. The text is split into rows at every line break
// (CR LF, LF CR, LF or CR, tried in this order); row 0 is the header. A row is split into columns at every
// comma followed by an even number of double quotes up to the end of the row (a comma outside quotes).
// Column 0 is the key, the column numbered like the language holds its text. The text loses every double
// quote at its start and at its end, and each backslash-n becomes a line break; the key stays as written.
//
// Rows that give one column (empty rows) and rows with an empty key add nothing. A row with an unterminated
// quote or without the language's column is malformed and skipped; of two rows with the same key the
// first counts. Both are listed so the table's authors can be told.
class LocalizationTable {
public:
    LocalizationTable(std::string_view table, int column);

    const std::unordered_map<std::string, std::string>& Texts() const { return texts; }
    // Line numbers (1 = the header) of malformed rows and of rows whose key came before.
    const std::vector<int>& MalformedLines() const { return malformedLines; }
    const std::vector<int>& DuplicateLines() const { return duplicateLines; }

    static std::vector<std::string_view> SplitRows(std::string_view table);
    static std::vector<std::string_view> SplitColumns(std::string_view row);
    static std::string CleanText(std::string_view cell);

private:
    std::unordered_map<std::string, std::string> texts;
    std::vector<int> malformedLines;
    std::vector<int> duplicateLines;
};

} // namespace orbeat
