// What the filter's tests need of the system beside the child process, and
// the system's own words in the filter's messages.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// A new, empty folder in the system's temporary folder.
std::filesystem::path make_temporary_folder(const std::string& prefix);

// For the children started afterwards.
void set_environment(const char* name, const char* value);
void unset_environment(const char* name);

// A variable that a test may change, set back as it was when this goes.
class RestoredVariable {
public:
    explicit RestoredVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~RestoredVariable() {
        if (saved_) set_environment(name_, saved_->c_str());
        else unset_environment(name_);
    }
    RestoredVariable(const RestoredVariable&) = delete;
    RestoredVariable& operator=(const RestoredVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// Why the filter cannot read a folder named as its file.
extern const char* const kFolderUnreadableReason;
// How the message about an unknown charset tells the known ones.
extern const char* const kKnownCharsetsHint;
// The variable that names the folder of temporary files.
extern const char* const kTemporaryFolderVariable;
// How the filter ends when its reader has gone: by SIGPIPE on POSIX, and
// with status 1 on Windows, which has no such signal.
extern const int kClosedPipeStatus;
// Whether a file's name may hold bytes below 0x20 here.
extern const bool kFileNamesMayHoldControlBytes;
// Whether StandardOutput::full_device exists here.
extern const bool kHasFullDevice;
