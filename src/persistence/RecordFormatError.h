#pragma once

#include <stdexcept>
#include <string>

namespace orbeat {

// A stored file whose text is not the record it should hold; the message says what is wrong.
class RecordFormatError : public std::runtime_error {
public:
    explicit RecordFormatError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace orbeat
