#include "program.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "block_size.h"
#include "charset_list.h"
#include "failure_summary.h"
#include "filter.h"
#include "filter_run.h"
#include "input.h"
#include "named_inputs.h"
#include "output.h"
#include "unit_counts.h"
#include "usage.h"

namespace wendlet::cli {
namespace {

class Program {
public:
    explicit Program(const StandardStreams& streams) : streams_(streams) {}

    int run(std::span<char* const> arguments) {
        try {
            auto parsed = parse_arguments(arguments);
            if (std::holds_alternative<HelpRequest>(parsed)) return show(kUsage);
            if (std::holds_alternative<VersionRequest>(parsed)) return show(kVersion);
            if (auto* usage = std::get_if<UsageError>(&parsed)) return show_usage_error(*usage);
            return convert(std::get<Options>(parsed));
        } catch (const std::bad_alloc&) {
            report("out of memory");
        } catch (const std::exception& error) {
            report(error.what());
        }
        return kExitFailure;
    }

private:
    void report(std::string_view problem) const { report_problem(problem, streams_.err); }
    Filter::Report reporter() const {
        return [this](std::string_view problem) { report(problem); };
    }

    int write_failed(int error) const {
        // A reader that went away wanted no more; as for cat ended by SIGPIPE,
        // that is no news to the user, but the output is not whole.
        if (error == EPIPE) return kExitFailure;
        report(std::string("cannot write to standard output: ") + std::strerror(error));
        return kExitFailure;
    }

    int show(std::string_view text) const {
        int error = write_all(streams_.out, text);
        return error ? write_failed(error) : kExitSuccess;
    }

    // The problem and where to read more, rather than the whole help, which
    // would push the problem out of sight.
    int show_usage_error(const UsageError& usage) const {
        report(usage.problem);
        // As in report_problem, a failing standard error has nowhere to be told
        // of, and the exit status already says that something went wrong.
        write_all(streams_.err, kTryHelp);
        return kExitUsage;
    }

    int convert(const Options& options) const {
        std::optional<std::size_t> block = block_size();
        if (!block) {
            report("WENDLET_CLI_BLOCK_SIZE must be a number of bytes, at least " + std::to_string(kSmallestBlockSize));
            return kExitUsage;
        }
        // Known before the input is read, so a wrong name does not wait on a pipe.
        Charsets charsets;
        if (!open_charsets(options, charsets)) return kExitUsage;
        std::vector<std::string> names;
        for (const Charset& charset : charsets.tried) names.push_back(charset.name);
        UnitCounts counts(names, options.by_line);
        std::vector<NamedInput> inputs = named_inputs(options);
        bool standard_input_alone = inputs[0].name.empty();
        RunCount count;
        bool unread = false;
        for (const NamedInput& input : inputs) {
            RunOutcome result;
            try {
                // A text goes out unchanged where it fails, as on the command
                // line it is all there is to see of it.
                bool copied = inputs.size() > 1 || input.kind == NamedInput::Kind::text;
                result = convert_one(input, options, charsets, *block, copied ? Withheld::copied : Withheld::left_out,
                                     options.stats ? &counts : nullptr);
            } catch (const InputError& error) {
                // As cat goes on past a file it cannot read.
                report(error.what());
                unread = true;
                continue;
            } catch (const WriteFailure& failure) {
                return write_failed(failure.error);
            }
            ++count.inputs;
            if (result.outcome != Outcome::converted) ++count.failed_inputs;
            count.lines.total += result.lines.total;
            count.lines.failed += result.lines.failed;
        }
        if (options.quiet) {
            if (auto summary = failure_summary(count, options.mode, options.by_line, inputs[0].kind, standard_input_alone)) {
                report(*summary);
            }
        }
        if (options.stats) report(counts.summary());
        return unread || count.failed_inputs > 0 ? kExitFailure : kExitSuccess;
    }

    // A text goes out with a line break after it, whatever became of it.
    RunOutcome convert_one(const NamedInput& named, const Options& options, Charsets& charsets, std::size_t block,
                           Withheld withheld, UnitCounts* counts) const {
        std::unique_ptr<Input> input = open_named_input(named, block, streams_.in, streams_.out);
        Filter::Report report_named = reporter();
        if (!named.name.empty()) {
            report_named = [this, &named](std::string_view problem) { report(named.name + ": " + std::string(problem)); };
        }
        RunOutcome result = run_filter(*input, options, charsets, block, streams_.out, report_named, withheld, counts);
        if (named.kind == NamedInput::Kind::text) {
            if (int error = write_all(streams_.out, "\n")) throw WriteFailure{error};
        }
        return result;
    }

    // The charsets that options name, each list item in its turn; false,
    // once reported, for an empty item or a name that is not known.
    bool open_charsets(const Options& options, Charsets& charsets) const {
        const std::optional<std::string>& list = options.mode == Mode::recode ? options.from : options.charset;
        if (!list) return true;
        for (const std::string& name : split_charset_list(*list)) {
            if (name.empty()) {
                report("empty charset name in '" + *list + "'");
                return false;
            }
            std::optional<Charset> charset = open_charset(name, options.mode);
            if (!charset) return unknown_charset(name);
            charsets.tried.push_back(std::move(*charset));
        }
        if (options.mode != Mode::recode) return true;
        // Escapes decoded from UTF-8 or converted to it go out as they are.
        if (CharsetConverter::is_utf8(*options.to)) return true;
        charsets.target = open_charset(*options.to, Mode::encode);
        return charsets.target ? true : unknown_charset(*options.to);
    }

    bool unknown_charset(const std::string& name) const {
        report("unknown charset '" + name + "' (" + std::string(kKnownCharsetsHint) + ")");
        return false;
    }

    StandardStreams streams_;
};

}  // namespace

int run_program(std::span<char* const> arguments, const StandardStreams& streams) {
    return Program(streams).run(arguments);
}

}  // namespace wendlet::cli
