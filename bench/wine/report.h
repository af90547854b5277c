// The table `make bench` prints for the Windows program under Wine.
#pragma once

#include "conversion.h"
#include "startup.h"

namespace winbench {

void PrintReport(const char* program, const StartUpTimes& start_up, const ConversionTimes& conversion);

}  // namespace winbench
