/*
 * Turns the table's text into a key-to-text map for one column. The constructor splits the text
 * into rows, checks a row's quotes, splits it into columns and cleans the chosen cell. The
 * splitters return views into the caller's text, which must outlive them; the stored keys and
 * texts are copies.
 */
#include "persistence/LocalizationTable.h"

#include <algorithm>

namespace orbeat {

LocalizationTable::LocalizationTable(std::string_view table, int column) {
    const std::vector<std::string_view> rows = SplitRows(table);
    for (size_t r = 1; r < rows.size(); ++r) {
        const int line = static_cast<int>(r) + 1;
        const std::string_view row = rows[r];
        // Rows are cut before quotes are looked at, so a quoted cell cannot span lines. An odd
        // count must be caught here, since SplitColumns relies on an even one.
        if (std::count(row.begin(), row.end(), '"') % 2 != 0) {
            malformedLines.push_back(line);
            continue;
        }
        const std::vector<std::string_view> columns = SplitColumns(row);
        if (columns.size() == 1) {
            // An empty row, such as the one after a final line break, is passed over silently; a
            // lone cell with content is reported.
            if (!row.empty()) malformedLines.push_back(line);
            continue;
        }
        if (column < 1 || static_cast<size_t>(column) >= columns.size()) {
            malformedLines.push_back(line);
            continue;
        }
        const std::string key(columns[0]);
        if (key.empty()) continue;
        // emplace leaves an existing entry alone, so the first row wins.
        if (!texts.emplace(key, CleanText(columns[static_cast<size_t>(column)])).second) duplicateLines.push_back(line);
    }
}

std::vector<std::string_view> LocalizationTable::SplitRows(std::string_view table) {
    std::vector<std::string_view> rows;
    size_t start = 0;
    size_t i = 0;
    while (i < table.size()) {
        const char c = table[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        rows.push_back(table.substr(start, i - start));
        // CR LF is one break but LF LF is two, which keeps empty rows and so the line numbers.
        const bool pair = i + 1 < table.size() && (table[i + 1] == '\r' || table[i + 1] == '\n') && table[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    rows.push_back(table.substr(start));
    return rows;
}

std::vector<std::string_view> LocalizationTable::SplitColumns(std::string_view row) {
    // A comma splits when the quotes after it are even in number, so walking from the end keeps the count.
    std::vector<size_t> commas;
    size_t quotesAfter = 0;
    // In k,"a,b",c the commas have 0, 1 and 2 quotes after them, from right to left, giving k,
    // "a,b" and c.
    for (size_t i = row.size(); i-- > 0;) {
        if (row[i] == '"') ++quotesAfter;
        else if (row[i] == ',' && quotesAfter % 2 == 0) commas.push_back(i);
    }
    std::vector<std::string_view> columns;
    size_t start = 0;
    for (auto comma = commas.rbegin(); comma != commas.rend(); ++comma) {
        columns.push_back(row.substr(start, *comma - start));
        start = *comma + 1;
    }
    columns.push_back(row.substr(start));
    return columns;
}

std::string LocalizationTable::CleanText(std::string_view cell) {
    const size_t first = cell.find_first_not_of('"');
    // An empty cell or one of quotes alone gives an empty text, and its key is still stored.
    if (first == std::string_view::npos) return {};
    const size_t last = cell.find_last_not_of('"');
    const std::string_view inner = cell.substr(first, last - first + 1);
    std::string text;
    text.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\' && i + 1 < inner.size() && inner[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += inner[i];
        }
    }
    return text;
}

} // namespace orbeat
