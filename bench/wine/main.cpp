// wendlet-wine-bench: the Windows program under Wine, its start-up against a
// bare Win32 window and one conversion against setting its results.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "conversion.h"
#include "edition.h"
#include "pilot.h"
#include "report.h"
#include "startup.h"

namespace {

// Start-ups are short and vary more; a conversion takes over a second.
constexpr int kStartUpRuns = 20;
constexpr int kConversionRuns = 15;

std::string BesideThisProgram(const char* name) {
    std::string ours = edition::ProgramPath();
    return ours.substr(0, ours.find_last_of("\\/") + 1) + name;
}

winbench::ConversionTimes TimeConversionsInOneRun(const std::string& path) {
    pilot::Program program(path);
    winbench::ConversionTimes times = winbench::TimeConversions(program, kConversionRuns);
    PostMessageA(program.Main(), WM_CLOSE, 0, 0);
    if (!program.HasEnded() || program.ExitCode() != 0)
        throw std::runtime_error(path + " did not end cleanly after WM_CLOSE");
    return times;
}

}  // namespace

int main() {
    try {
        const std::string ours = edition::ProgramPath();
        winbench::StartUpTimes start_up =
            winbench::TimeStartUps(ours, BesideThisProgram("bare-window.exe"), kStartUpRuns);
        winbench::ConversionTimes conversion = TimeConversionsInOneRun(ours);
        winbench::PrintReport(edition::Program, start_up, conversion);
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "wendlet-wine-bench: %s\n", failure.what());
        return 1;
    }
}
