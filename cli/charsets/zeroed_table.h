// A table that starts as all zero bytes, in memory that the system hands
// out zeroed: a page of it is made only when first touched, so that a
// table of every code point costs the start of a run only the pages of the
// codes that its text holds, where filling it would touch them all.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace wendlet::cli {

template <typename T>
class ZeroedTable {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                  "a value of all zero bytes is a value of T");

public:
    explicit ZeroedTable(std::size_t size) : values_(static_cast<T*>(std::calloc(size, sizeof(T)))) {
        if (!values_) throw std::bad_alloc();
    }

    T& operator[](std::size_t k) { return values_.get()[k]; }
    const T& operator[](std::size_t k) const { return values_.get()[k]; }
    T* data() { return values_.get(); }
    const T* data() const { return values_.get(); }

private:
    struct Free {
        void operator()(T* values) const { std::free(values); }
    };
    std::unique_ptr<T, Free> values_;
};

}  // namespace wendlet::cli
