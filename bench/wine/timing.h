// Wall-clock times of repeated runs, taken with the performance counter.
#pragma once

#include <windows.h>

#include <vector>

namespace winbench {

class Stopwatch {
public:
    Stopwatch() { QueryPerformanceCounter(&start_); }
    double Milliseconds() const {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

private:
    LARGE_INTEGER start_;
};

struct Times {
    std::vector<double> runs;
    double Median() const;
    double Min() const;
};

}  // namespace winbench
