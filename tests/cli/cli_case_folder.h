// A folder of its own for one case, the test's current folder while it
// lives, so that the case names its files as a user would, by plain names.
#pragma once

#include <filesystem>

#include "cli_system.h"

class CaseFolder {
public:
    CaseFolder()
        : folder_(make_temporary_folder("wendlet-cli-case")), previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_);
    }
    ~CaseFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
