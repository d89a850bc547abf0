/*
 * Checks that broken tables are refused with the right message, by registering them as resource
 * bytes and catching the ResourceError.
 */
#include "support/TableRefusals.h"

#include "engine/ResourceError.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace support {

std::string RegisterErrorWith(const std::string& path, const std::string& text, const std::function<void()>& registerTables) {
    engine::Resources::AddBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    try {
        registerTables();
    } catch (const engine::ResourceError& error) {
        EXPECT_EQ(error.Path(), path);
        return error.what();
    }
    // Empty means nothing was thrown, so a case that expects a message fails.
    return "";
}

void ExpectRefusals(const nlohmann::json& table, const std::vector<BrokenEntry>& cases,
                    const std::function<std::string(const std::string&)>& registerError) {
    for (const BrokenEntry& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy, so one case's damage never reaches the next.
        nlohmann::json broken = table;
        c.breakIt(broken);
        EXPECT_EQ(registerError(broken.dump()), c.message);
    }
}

} // namespace support
