#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace support {

// The message of the error that registering gives with text standing in for the data table at path ("" when
// none); a refusal must name path.
std::string RegisterErrorWith(const std::string& path, const std::string& text, const std::function<void()>& registerTables);

// One broken entry of a data table: what is broken, how to break a copy of the table, the refusal expected.
struct BrokenEntry {
    const char* what;
    std::function<void(nlohmann::json&)> breakIt;
    std::string message;
};

// Breaks a copy of table by each case and expects registerError to give that case's message for it.
void ExpectRefusals(const nlohmann::json& table, const std::vector<BrokenEntry>& cases,
                    const std::function<std::string(const std::string&)>& registerError);

} // namespace support
