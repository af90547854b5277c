// A file input changed under the filter at the moment its first pass meets
// the end: grown, one byte rewritten, or cut short. The filter's read(2)
// calls come through the wrapper of short_reads.cpp, which reports each read
// of the input here, so that a run can be held to what it must give: the
// bytes before the end as they were, or, where it reads again a byte that
// changed, the failure that names the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class InputChange { none, growth, rewrite, truncation };

// Until stop_changing_input: once a read of the input at path, which holds
// size bytes, first gives 0, it is changed at the offset at (a rewrite, and
// where it is cut; growth adds bytes at its end).
void change_input_at_its_end(InputChange change, const std::string& path, std::uint64_t size, std::uint64_t at);
void stop_changing_input();
// Whether a read after the change took in the byte rewritten, or met the
// end where the cut file had bytes before.
bool changed_bytes_read_again();

// From the read wrapper: a read of the input that started at offset (-1 for
// a pipe) gave got bytes.
void input_was_read(std::int64_t offset, std::ptrdiff_t got);
