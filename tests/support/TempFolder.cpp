#include "TempFolder.h"

#include <gtest/gtest.h>

#include <system_error>
#include <unistd.h>

namespace support {

namespace {

// "-<test>" with the running test's name, the '/' of parameterised tests made a file-name character;
// nothing outside a test (a benchmark).
std::string TestPart() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return {};
    std::string name = info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return "-" + name;
}

} // namespace

TempFolder::TempFolder(const std::string& label, bool make)
    : path(std::filesystem::temp_directory_path() /
           ("orbeat-" + label + "-" + std::to_string(::getpid()) + TestPart())) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    if (make) {
        std::filesystem::create_directories(path);
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace support
