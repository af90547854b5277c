// Arguments hold characters, not the system code page's bytes: a text and a
// file name reach the filter as UTF-8, whatever the code page they came in.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli_process.h"
#include "cli_system.h"

namespace fs = std::filesystem;

namespace {

// As a shell in the system's code page hands the characters on.
std::string in_system_code_page(const std::wstring& text) {
    int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

TEST(CliWideArguments, TextAndFileNameArriveAsUtf8) {
    // Both editions' code pages, 950 and 936, hold these two characters.
    const std::string chinese = in_system_code_page(L"中文");
    CliRun run = run_cli({"encode", "--text", chinese, "-c", "big5", "--text", chinese});
    EXPECT_EQ(run.out, "%A4%A4%A4%E5\n%A4%A4%A4%E5\n");
    EXPECT_EQ(run.err, "");
    run = run_cli({"encode", "--text", chinese});
    EXPECT_EQ(run.out, "%E4%B8%AD%E6%96%87\n");

    fs::path folder = make_temporary_folder("wendlet-cli-wide");
    std::ofstream(folder / L"中文.txt", std::ios::binary) << "%41";
    const std::string folder_name = folder.string() + "\\";
    run = run_cli({"decode", folder_name + chinese + ".txt", folder_name + chinese + "-missing.txt"});
    EXPECT_EQ(run.out, "A");
    EXPECT_EQ(run.err, "wendlet-cli: cannot read '" + folder_name + "中文-missing.txt': No such file or directory\n");
    EXPECT_EQ(run.status, 1);
    fs::remove_all(folder);
}

}  // namespace
