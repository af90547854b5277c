// Reads of the filter's input cut to lengths that the fuzz input chooses, as
// a pipe gives whatever has come so far. The filter target links with
// --wrap=read, so that every read(2) of the filter's own code comes here
// first; reads of anything else go through whole. Each read of the input is
// told to input_changes.h as well.
#pragma once

#include <sys/stat.h>

#include <string_view>

// Until stop_cutting_reads, each read of the file or pipe that input
// describes, under any descriptor, takes the next of lengths, and after the
// last the first again: a length n reads at most n bytes, 0 as many as the
// reader has room for. No lengths, no cuts. lengths must outlive the cuts.
// Reads of the input are told of only while it is set.
void cut_reads_of(const struct stat& input, std::string_view lengths);
void stop_cutting_reads();
