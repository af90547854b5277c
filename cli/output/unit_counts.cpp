#include "unit_counts.h"

namespace wendlet::cli {

UnitCounts::UnitCounts(const std::vector<std::string>& names, bool lines) : lines_(lines) {
    if (names.empty()) converted_.push_back({"converted"});
    for (const std::string& name : names) converted_.push_back({name});
}

Text UnitCounts::summary() const {
    std::uint64_t first = converted_.front().count;
    Text text = std::to_string(first) + (lines_ ? " line" : " input") + (first == 1 ? " " : "s ");
    text += converted_.front().name;
    for (std::size_t k = 1; k < converted_.size(); ++k)
        text += ", " + std::to_string(converted_[k].count) + " " + converted_[k].name;
    text += ", " + std::to_string(unchanged_) + " unchanged";
    // A line that does not convert goes out unchanged; only a whole input is withheld.
    if (!lines_) text += ", " + std::to_string(withheld_) + " withheld";
    return text;
}

}  // namespace wendlet::cli
