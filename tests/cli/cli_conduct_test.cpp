// The filter's conduct, one table: each kind of input with each mode, its
// output a pipe; each kind of output with each mode, its input a pipe (or a
// file, where the output must outgrow a pipe). A kind this platform lacks
// is left out by its runner.
#include "cli_conduct.h"

#include "cli_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

namespace {

// A mode with an input that shows it, and what a pipe gets from it.
struct ModeCase {
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

const std::string kDecodeFailure = "wendlet-cli: malformed escape '%zz' (at byte 7)\n";
const std::string kLineFailure = "wendlet-cli: line 2: malformed escape '%zz' (at byte 0)\n";

const ModeCase kEncode{{"encode"}, "a b&\n中\n", "a+b%26%0A%E4%B8%AD%0A", "", 0};
// A whole decode that fails sends its input out unchanged, so it holds all of it first.
const ModeCase kDecode{{"decode"}, "a%41+b\n%zz\n", "a%41+b\n%zz\n", kDecodeFailure, 1};
const ModeCase kLines{{"decode", "-l"}, "a%41+b\n%zz\n", "aA b\n%zz\n", kLineFailure, 1};
// Through the charset, the input is gone through twice before anything goes out.
const ModeCase kCharset{{"decode", "-c", "big5"}, "%A4%A4+%A4%E5\n", "中 文\n", "", 0};
const ModeCase kModes[] = {kEncode, kDecode, kLines, kCharset};

std::vector<std::string> naming_the_file(std::vector<std::string> arguments) {
    arguments.push_back(kConductFile);
    return arguments;
}

// A message about a named file's content begins with its name.
std::string named_in(const std::string& message) {
    const std::string program = "wendlet-cli: ";
    if (message.empty()) return message;
    return program + "'" + kConductFile + "': " + message.substr(program.size());
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string all;
    all.reserve(text.size() * times);
    for (std::size_t k = 0; k < times; ++k) all += text;
    return all;
}

std::string with_terminal_breaks(const std::string& text) {
    std::string shown;
    for (char c : text) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return shown;
}

const char* name_of(InputKind kind) {
    static const std::map<InputKind, const char*> names = {
        {InputKind::pipe, "a pipe"}, {InputKind::paused_pipe, "a pipe that pauses"},
        {InputKind::nonblocking_pipe, "a non-blocking pipe"}, {InputKind::fifo, "a FIFO"},
        {InputKind::socket, "a socket"}, {InputKind::nonblocking_socket, "a non-blocking socket"},
        {InputKind::terminal, "a terminal"}, {InputKind::null_device, "the null device"},
        {InputKind::closed, "a closed descriptor"}, {InputKind::named_file, "a named file"},
        {InputKind::file_on_standard_input, "a file on standard input"},
        {InputKind::file_read_part_way, "a file read part way"}, {InputKind::grown, "a file that grows"},
        {InputKind::shrunk, "a file that shrinks"}, {InputKind::rewritten, "a file rewritten"},
        {InputKind::renamed, "a file renamed"}, {InputKind::mode_changed, "a file whose mode changes"}};
    return names.at(kind);
}

const char* name_of(OutputKind kind) {
    static const std::map<OutputKind, const char*> names = {
        {OutputKind::pipe, "a pipe"}, {OutputKind::file, "a file"}, {OutputKind::input_appended, "the input appended to"},
        {OutputKind::closed_early, "a pipe closed early"}, {OutputKind::full_device, "a full device"},
        {OutputKind::closed, "a closed descriptor"}, {OutputKind::nonblocking_pipe, "a non-blocking pipe"},
        {OutputKind::terminal, "a terminal"}};
    return names.at(kind);
}

std::vector<ConductCase> input_cases() {
    std::vector<ConductCase> cases;
    const std::string bad_descriptor = "wendlet-cli: cannot read standard input: Bad file descriptor\n";
    for (const ModeCase& m : kModes) {
        for (InputKind kind : {InputKind::pipe, InputKind::paused_pipe, InputKind::nonblocking_pipe, InputKind::socket,
                               InputKind::nonblocking_socket, InputKind::file_on_standard_input,
                               InputKind::file_read_part_way})
            cases.push_back({kind, OutputKind::pipe, m.arguments, m.input, m.out, m.err, m.status});
        for (InputKind kind : {InputKind::fifo, InputKind::named_file})
            cases.push_back(
                {kind, OutputKind::pipe, naming_the_file(m.arguments), m.input, m.out, named_in(m.err), m.status});
        // What is typed after the first Ctrl-D is not read: it would be another input.
        cases.push_back({InputKind::terminal, OutputKind::pipe, m.arguments, m.input + "\x04" "more%41\n\x04", m.out,
                         m.err, m.status});
        cases.push_back({InputKind::null_device, OutputKind::pipe, m.arguments, "", "", "", 0});
        cases.push_back({InputKind::closed, OutputKind::pipe, m.arguments, "", "", bad_descriptor, 1});
    }
    // Whole passes that read to the end, twice and four times.
    for (const ModeCase& m : {ModeCase{{"decode"}, "a%41+b\n", "aA b\n", "", 0},
                              ModeCase{{"encode", "-c", "big5"}, "中 文\n", "%A4%A4+%A4%E5%0A", "", 0}})
        cases.push_back({InputKind::terminal, OutputKind::pipe, m.arguments, m.input + "\x04" "more%41\n\x04", m.out,
                         m.err, m.status});

    // Files changed during the run: far longer than the few blocks the filter
    // reads beyond its first output, which then waits for the test.
    const std::size_t lines = 800'000;
    const std::string input = repeated("a%41\n", lines);
    const std::string decoded = repeated("aA\n", lines);
    const std::string encoded = repeated("a%2541%0A", lines);
    const std::string half_decoded = repeated("aA\n", lines / 2);
    const std::string changed = "wendlet-cli: 'in.txt' changed while it was read\n";
    const std::vector<std::string> encode = {"encode", kConductFile};
    const std::vector<std::string> decode = {"decode", kConductFile};
    const std::vector<std::string> by_line = {"decode", "-l", kConductFile};
    const std::vector<std::string> charset = {"decode", "-c", "big5", kConductFile};
    const auto all_but_last = [](const std::string& text, std::size_t line) { return text.substr(0, text.size() - line); };
    const ConductCase changes[] = {
        // Read once, a file is read to wherever its end is when the filter gets there.
        {InputKind::grown, OutputKind::pipe, encode, input, encoded + "z%257A%0A", "", 0},
        {InputKind::shrunk, OutputKind::pipe, encode, input, repeated("a%2541%0A", lines / 2), "", 0},
        {InputKind::rewritten, OutputKind::pipe, encode, input, all_but_last(encoded, 9) + "z%257A%0A", "", 0},
        {InputKind::renamed, OutputKind::pipe, encode, input, encoded, "", 0},
        {InputKind::mode_changed, OutputKind::pipe, encode, input, encoded, "", 0},
        {InputKind::grown, OutputKind::pipe, by_line, input, decoded + "zz\n", "", 0},
        {InputKind::shrunk, OutputKind::pipe, by_line, input, half_decoded, "", 0},
        {InputKind::rewritten, OutputKind::pipe, by_line, input, all_but_last(decoded, 3) + "zz\n", "", 0},
        {InputKind::renamed, OutputKind::pipe, by_line, input, decoded, "", 0},
        {InputKind::mode_changed, OutputKind::pipe, by_line, input, decoded, "", 0},
        // Read twice, a file is what the first pass saw: what grew after is
        // not part of the run; bytes that differ, or are missing, fail it.
        {InputKind::grown, OutputKind::pipe, decode, input, decoded, "", 0},
        {InputKind::shrunk, OutputKind::pipe, decode, input, decoded, changed, 1, true},
        {InputKind::rewritten, OutputKind::pipe, decode, input, decoded, changed, 1, true},
        {InputKind::renamed, OutputKind::pipe, decode, input, decoded, "", 0},
        {InputKind::mode_changed, OutputKind::pipe, decode, input, decoded, "", 0},
        {InputKind::grown, OutputKind::pipe, charset, input, decoded, "", 0},
        {InputKind::shrunk, OutputKind::pipe, charset, input, decoded, changed, 1, true},
        {InputKind::rewritten, OutputKind::pipe, charset, input, decoded, changed, 1, true},
        {InputKind::renamed, OutputKind::pipe, charset, input, decoded, "", 0},
        {InputKind::mode_changed, OutputKind::pipe, charset, input, decoded, "", 0},
    };
    cases.insert(cases.end(), std::begin(changes), std::end(changes));
    return cases;
}

std::vector<ConductCase> output_cases() {
    std::vector<ConductCase> cases;
    const std::string no_space = "wendlet-cli: cannot write to standard output: No space left on device\n";
    const std::string bad_descriptor = "wendlet-cli: cannot write to standard output: Bad file descriptor\n";
    const std::string same_file = "wendlet-cli: 'in.txt': input file is output file\n";
    for (const ModeCase& m : kModes) {
        cases.push_back({InputKind::pipe, OutputKind::pipe, m.arguments, m.input, m.out, m.err, m.status});
        cases.push_back({InputKind::pipe, OutputKind::file, m.arguments, m.input, m.out, m.err, m.status});
        cases.push_back({InputKind::pipe, OutputKind::terminal, m.arguments, m.input, with_terminal_breaks(m.out), m.err,
                         m.status});
        // Reports of the input come before the first write fails.
        cases.push_back({InputKind::pipe, OutputKind::closed_early, m.arguments, m.input, "", m.err, kClosedPipeStatus});
        cases.push_back({InputKind::pipe, OutputKind::full_device, m.arguments, m.input, "", m.err + no_space, 1});
        cases.push_back({InputKind::pipe, OutputKind::closed, m.arguments, m.input, "", m.err + bad_descriptor, 1});
        // Nothing is written, nor read: the file stays as it was.
        cases.push_back(
            {InputKind::named_file, OutputKind::input_appended, naming_the_file(m.arguments), m.input, m.input, same_file, 1});
    }
    // Many times what a pipe holds, so that writes find it full.
    const std::size_t lines = 200'000;
    const std::string input = repeated("a%41+b\n", lines);
    for (const auto& [arguments, out] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"encode"}, repeated("a%2541%2Bb%0A", lines)},
             {{"decode"}, repeated("aA b\n", lines)},
             {{"decode", "-l"}, repeated("aA b\n", lines)},
             {{"decode", "-c", "big5"}, repeated("aA b\n", lines)}})
        cases.push_back({InputKind::file_on_standard_input, OutputKind::nonblocking_pipe, arguments, input, out, "", 0});
    return cases;
}

std::string described(const ConductCase& c) {
    std::string command = "wendlet-cli";
    for (const auto& argument : c.arguments) command += " " + argument;
    return command + ", input " + name_of(c.input_kind) + ", output " + name_of(c.output_kind);
}

void expect_conduct(const std::vector<ConductCase>& cases) {
    for (const ConductCase& c : cases) {
        SCOPED_TRACE(described(c));
        std::optional<CliRun> run = run_conduct_case(c);
        if (!run) continue;
        if (c.out_cut) {
            EXPECT_TRUE(c.out.starts_with(run->out)) << run->out.size() << " bytes came";
        } else {
            // Outputs of megabytes: their sizes say more than their bytes.
            EXPECT_TRUE(run->out == c.out) << run->out.size() << " bytes came, not " << c.out.size() << ":\n"
                                           << run->out.substr(0, 200);
        }
        EXPECT_EQ(run->err, c.err);
        EXPECT_EQ(run->status, c.status);
    }
}

TEST(CliConduct, EachKindOfInput) { expect_conduct(input_cases()); }

TEST(CliConduct, EachKindOfOutput) { expect_conduct(output_cases()); }

}  // namespace
