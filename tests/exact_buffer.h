// Copies a test input into a heap block of exactly its size, so that a read
// past its end shows under the address sanitizer.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class ExactBuffer {
public:
    explicit ExactBuffer(std::string_view bytes)
        : size_(bytes.size()), data_(new char[bytes.size() ? bytes.size() : 1]) {
        bytes.copy(data_.get(), size_);
    }
    std::string_view view() const { return {data_.get(), size_}; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> data_;
};
