// Two edits in this process, made the way the program makes its result
// fields: what setting and painting the results costs when nothing but the
// edits themselves does any work.
#pragma once

#include <windows.h>

#include <string>

namespace winbench {

class LocalFields {
public:
    LocalFields();
    ~LocalFields();
    LocalFields(const LocalFields&) = delete;
    LocalFields& operator=(const LocalFields&) = delete;

    void Clear();
    void Set(const std::string& first, const std::string& second);
    void Paint();
    // Throws if the edits do not hold exactly these texts.
    void Check(const std::string& first, const std::string& second) const;

private:
    HWND window_ = nullptr, first_ = nullptr, second_ = nullptr;
    HFONT font_ = nullptr;
};

}  // namespace winbench
