// The filter end to end, as the program runs it, but in this process: the
// input's first two bytes choose the mode, whole or by lines, the dialect, the charset,
// the block size (and with it how much of a held pipe stays in memory) and
// how the input arrives; the third by its bits 0-5 how many of the bytes after it give the
// length of each read in turn; the rest is the input. Every run is held to what
// the codec and a whole conversion of the charset give (filter_expectation.h):
// the output, the outcome and every report; nothing goes out when the result
// is withheld; no descriptor is left behind, nor a named temporary file. A
// file input may grow, have a byte rewritten or be cut when the first pass
// meets its end (input_changes.h): bytes appended are no part of the run, and
// a run that reads a changed byte again fails, naming the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "block_size.h"
#include "charset_list.h"
#include "check.h"
#include "filter_expectation.h"
#include "filter_harness.h"
#include "filter_run.h"
#include "input.h"
#include "input_changes.h"
#include "message_quoting.h"
#include "output.h"
#include "short_reads.h"
#include "terminal.h"

namespace {

using namespace wendlet::cli;

const char* const kCharsets[] = {nullptr, "big5", "gbk", "utf-8"};
// Lists, and recode's from; GBK takes most byte pairs, so its place shows.
const char* const kLists[] = {"utf-8,gbk", "gbk,utf-8", "big5,gbk", "utf-8,big5,gbk"};

enum class Arrival { pipe, named_file, file_as_standard_input };
const char* const kArrivals[] = {"through a pipe", "from a named file", "from a file as standard input"};

constexpr std::size_t kChoiceBytes = 3;
// Larger than any input that make fuzz makes (1024 bytes at most), so that
// such an input goes through in one block, as it does through the program's
// own 64 KiB ones, without clearing a quarter of a megabyte of buffers a run.
constexpr std::size_t kWholeInputBlock = 4096;

struct Choice {
    Options options;
    std::size_t block;
    Arrival arrival;
    // Absent for standard input.
    std::optional<std::string> file;
    InputChange change;
    std::string_view read_lengths;
};

// Kept when encoding with bit 7: marks on either side of "%", and one that
// RFC 3986 keeps anyway.
constexpr std::string_view kKeptMarks = "/=&!\"#$~";

// modes: bit 0 decode, bit 1 --lines, bits 2-3 the charset, bits 4-5 the
// arrival, bits 6-7: 0 for that, 1 for a list of kLists instead of the
// charset, 2 and 3 for recode from a list (or, with bit 0, from its first
// charset alone) to UTF-8 or to GBK. block: its bits 0-5 give 2 to 65 bytes,
// so that held pipes of a few hundred bytes outgrow the memory's four blocks,
// or 255 one block for the whole input; below 255, bit 6 is --rfc3986 and
// bit 7 --lenient when decoding or recoding, --keep=kKeptMarks when encoding. reads: bits
// 6-7 the change of a file input.
Choice choice_of(std::uint8_t modes, std::uint8_t block, std::uint8_t reads) {
    Choice choice{};
    choice.options.mode = modes & 1 ? Mode::decode : Mode::encode;
    std::uint8_t dialect = block == 0xFF ? 0 : block;
    choice.options.dialect.rfc3986 = (dialect & 0x40) != 0;
    if (dialect & 0x80 && choice.options.mode == Mode::decode) choice.options.dialect.lenient = true;
    if (dialect & 0x80 && choice.options.mode == Mode::encode)
        for (char mark : kKeptMarks) choice.options.dialect.kept.add(static_cast<unsigned char>(mark));
    choice.options.by_line = (modes & 2) != 0;
    std::string_view list = kLists[(modes >> 2) & 3];
    switch (modes >> 6) {
    case 0:
        if (const char* charset = kCharsets[(modes >> 2) & 3]) choice.options.charset = charset;
        break;
    case 1:
        choice.options.charset = std::string(list);
        break;
    default:
        choice.options.mode = Mode::recode;
        choice.options.from = std::string(modes & 1 ? list.substr(0, list.find(',')) : list);
        choice.options.to = modes >> 6 == 2 ? "utf-8" : "gbk";
        // recode takes the dialect of decoding; it keeps no marks.
        choice.options.dialect.kept = {};
        choice.options.dialect.lenient = (dialect & 0x80) != 0;
        break;
    }
    choice.arrival = static_cast<Arrival>(((modes >> 4) & 3) % 3);
    if (choice.arrival != Arrival::pipe) choice.change = static_cast<InputChange>(reads >> 6);
    choice.block = block == 0xFF ? kWholeInputBlock : kSmallestBlockSize + block % 64;
    return choice;
}

// Made only for the message of a failed check: "decode --lines -c big5,
// blocks of 7 bytes, through a pipe, reads of at most 3 1 0 bytes in turn".
std::string described(const Choice& choice) {
    const Options& options = choice.options;
    std::string text = options.mode == Mode::encode ? "encode" : options.mode == Mode::decode ? "decode" : "recode";
    if (options.by_line) text += " --lines";
    if (options.charset) text += " -c " + *options.charset;
    if (options.from) text += " --from=" + *options.from + " --to=" + *options.to;
    if (options.dialect.rfc3986) text += " --rfc3986";
    if (options.dialect.lenient) text += " --lenient";
    if (!options.dialect.kept.empty()) text += " --keep=" + std::string(kKeptMarks);
    text += ", blocks of " + std::to_string(choice.block) + " bytes, " + kArrivals[static_cast<int>(choice.arrival)];
    const char* const changes[] = {"", ", grown at its end", ", a byte rewritten at its end", ", cut at its end"};
    text += changes[static_cast<int>(choice.change)];
    if (choice.read_lengths.empty()) return text;
    text += ", reads of at most";
    for (unsigned char length : choice.read_lengths) text += " " + std::to_string(length);
    return text + " bytes in turn";
}

// One whole conversion for each charset and direction, opened once.
WholeConversion* whole_conversion(const std::string& name, bool encoding) {
    static std::map<std::pair<std::string, bool>, std::unique_ptr<WholeConversion>> opened;
    auto& conversion = opened[{name, encoding}];
    if (!conversion) {
        conversion = encoding ? std::make_unique<WholeConversion>(kTerminalCharset, name.c_str())
                              : std::make_unique<WholeConversion>(name.c_str(), kTerminalCharset);
    }
    return conversion.get();
}

ExpectedCharsets expected_charsets(const Options& options) {
    ExpectedCharsets charsets;
    const std::optional<std::string>& list = options.mode == Mode::recode ? options.from : options.charset;
    if (!list) return charsets;
    for (const std::string& name : split_charset_list(*list)) {
        bool pairs = name == "big5" || name == "gbk";
        charsets.tried.push_back({name, whole_conversion(name, options.mode == Mode::encode), pairs});
    }
    if (options.to && *options.to != "utf-8") charsets.target = {*options.to, whole_conversion(*options.to, true)};
    return charsets;
}

// The filter's own, as the program opens them.
Charsets opened_charsets(const Choice& choice) {
    const Options& options = choice.options;
    Charsets charsets;
    const std::optional<std::string>& list = options.mode == Mode::recode ? options.from : options.charset;
    if (!list) return charsets;
    for (const std::string& name : split_charset_list(*list)) {
        std::optional<Charset> charset = open_charset(name, options.mode);
        FUZZ_CHECK(charset.has_value(), described(choice).c_str());
        charsets.tried.push_back(std::move(*charset));
    }
    if (options.to && *options.to != "utf-8") {
        charsets.target = open_charset(*options.to, Mode::encode);
        FUZZ_CHECK(charsets.target.has_value(), described(choice).c_str());
    }
    return charsets;
}

// changed: the message of an InputChanged that the run ended in.
FilterResult run_the_filter(const Choice& choice, FilterHarness& harness, std::string& changed) {
    FilterResult result{"", Outcome::converted, {}};
    Charsets charsets = opened_charsets(choice);
    try {
        std::unique_ptr<Input> input = open_input(choice.file, choice.block);
        result.outcome = run_filter(*input, choice.options, charsets, choice.block, harness.output(),
                                    [&](std::string_view report) { result.reports.emplace_back(report); })
                             .outcome;
    } catch (const InputChanged& failure) {
        changed = failure.what();
    } catch (const WriteFailure& failure) {
        fuzz_check_failed(("the output took every byte, not: " + std::string(std::strerror(failure.error))).c_str(),
                          described(choice).c_str(), __FILE__, __LINE__);
    } catch (const std::exception& error) {
        // Input errors, and anything that escapes the filter's own handling.
        fuzz_check_failed(("the run threw nothing, not: " + std::string(error.what())).c_str(), described(choice).c_str(),
                          __FILE__, __LINE__);
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kChoiceBytes) return 0;
    static FilterHarness harness;
    Choice choice = choice_of(data[0], data[1], data[2]);
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    choice.read_lengths = whole.substr(kChoiceBytes, data[2] & 0x3F);
    const std::size_t header = kChoiceBytes + choice.read_lengths.size();
    const std::string_view input = whole.substr(header);

    const std::size_t descriptors = harness.open_descriptors();
    switch (choice.arrival) {
        case Arrival::pipe: harness.pipe_to_standard_input(input); break;
        case Arrival::named_file: choice.file = harness.file_holding(input); break;
        // A caller may have read into the file before; the input starts where it left off.
        case Arrival::file_as_standard_input: harness.file_to_standard_input(whole, header); break;
    }
    if (input.empty()) choice.change = InputChange::none;
    // Where a rewrite or a cut falls in the file, which begins with the header when it is standard input.
    const std::size_t input_start = choice.arrival == Arrival::file_as_standard_input ? header : 0;
    const std::size_t change_at = input.empty() ? 0 : input_start + (data[1] * 31u + input.size() / 2) % input.size();
    change_input_at_its_end(choice.change, harness.input_path(), input_start + input.size(), change_at);
    harness.clear_output();
    cut_reads_of(harness.input(), choice.read_lengths);
    std::string changed;
    FilterResult actual = run_the_filter(choice, harness, changed);
    stop_cutting_reads();
    const bool read_again = changed_bytes_read_again();
    stop_changing_input();
    harness.restore_standard_input();
    actual.out = harness.output_bytes();

    FUZZ_CHECK(harness.open_descriptors() == descriptors, described(choice).c_str());
    if (harness.temporary_files_have_names())
        FUZZ_CHECK(harness.temporary_folder_is_empty(), described(choice).c_str());
    if (read_again) {
        std::string source =
            choice.arrival == Arrival::named_file ? quoted_file_name(*choice.file) : "standard input";
        FUZZ_CHECK(changed == source + " changed while it was read", described(choice).c_str());
        return 0;
    }
    FUZZ_CHECK(changed.empty(), (described(choice) + ": " + changed).c_str());
    const FilterResult expected = expected_result(choice.options, expected_charsets(choice.options), input);
    FUZZ_CHECK(actual.outcome != Outcome::withheld || actual.out.empty(), described(choice).c_str());
    FUZZ_CHECK(actual.outcome == expected.outcome, described(choice).c_str());
    FUZZ_CHECK(actual.reports == expected.reports, described(choice).c_str());
    FUZZ_CHECK(actual.out == expected.out, described(choice).c_str());
    return 0;
}
