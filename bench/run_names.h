// The names the benchmarks run under, shared by the code that registers
// them and the code that compares their times.
#pragma once

#include <string>
#include <string_view>

namespace bench {

inline std::string run_name(std::string_view group, std::string_view input, std::string_view contender) {
    std::string name(group);
    name += '/';
    name += input;
    name += '/';
    name += contender;
    return name;
}

}  // namespace bench
