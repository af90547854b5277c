// What the filter fuzzer sets up once a process and looks at around every
// run: the input as a pipe or a file, standard input among them; an output
// file read back after each run; a temporary folder of its own for the
// bytes the filter holds, which must be empty after each run where its
// temporary files have names; and the count of open descriptors.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "url_codec.h"

class FilterHarness {
public:
    FilterHarness();
    ~FilterHarness();
    FilterHarness(const FilterHarness&) = delete;
    FilterHarness& operator=(const FilterHarness&) = delete;

    // Standard input becomes a pipe that holds bytes and then ends.
    void pipe_to_standard_input(std::string_view bytes);
    // A regular file that holds bytes, by its path.
    const std::string& file_holding(std::string_view bytes);
    // Standard input becomes that file, read from the offset from on.
    void file_to_standard_input(std::string_view bytes, std::size_t from);
    // Standard input as it was before the run.
    void restore_standard_input();
    // The pipe or file that the last of the calls above made.
    const struct stat& input() const { return input_; }
    // Where the files above are.
    const std::string& input_path() const { return input_path_; }

    // Where the run writes, emptied by clear_output.
    int output() const { return output_; }
    void clear_output();
    wendlet::Text output_bytes() const;

    std::size_t open_descriptors() const;
    // Where the folder holds no unnamed files, the filter makes a named one
    // and removes its name at once; only then can one be left behind.
    bool temporary_files_have_names() const { return temporary_files_have_names_; }
    bool temporary_folder_is_empty() const;

private:
    std::string folder_;
    std::string temporary_folder_;
    std::string input_path_;
    int output_;
    int saved_standard_input_;
    struct stat input_ {};
    bool temporary_files_have_names_;
};
