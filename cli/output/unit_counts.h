// How many units (lines, or whole inputs) went through each charset of a
// list, and how many did not convert, for --stats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "url_codec.h"

namespace wendlet::cli {

class UnitCounts {
public:
    // names: the charsets in the order they are tried; empty when there is
    // no charset, and then a unit that converts counts as "converted".
    UnitCounts(const std::vector<std::string>& names, bool lines);

    void converted(std::size_t charset, std::uint64_t units = 1) { converted_[charset].count += units; }
    // The unit went out as it came, with its message.
    void unchanged() { ++unchanged_; }
    // Nothing of the unit went out.
    void withheld() { ++withheld_; }

    // "1200000 lines utf-8, 799998 gbk, 2 unchanged"; whole inputs also
    // count those withheld: "1 input utf-8, 0 gbk, 0 unchanged, 0 withheld".
    Text summary() const;

private:
    struct Count {
        std::string name;
        std::uint64_t count = 0;
    };
    std::vector<Count> converted_;
    std::uint64_t unchanged_ = 0;
    std::uint64_t withheld_ = 0;
    bool lines_;
};

}  // namespace wendlet::cli
