#include "TempFolder.h"

#include <gtest/gtest.h>

#include <system_error>
#include <unistd.h>

namespace support {

namespace {

// The running test's name, with the '/' of parameterised tests made a file-name character.
std::string TestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info == nullptr ? "outside-a-test" : info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return name;
}

} // namespace

TempFolder::TempFolder(const std::string& label, bool make)
    : path(std::filesystem::temp_directory_path() /
           ("orbeat-" + label + "-" + std::to_string(::getpid()) + "-" + TestName())) {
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
