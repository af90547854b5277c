// wendlet-cli: the codec as a filter from a file or standard input to standard output.
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <new>

#include "arguments.h"
#include "filter.h"
#include "input.h"
#include "output.h"
#include "usage.h"

using namespace wendlet::cli;

namespace {

enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

int write_failed(int error) {
    report_problem(std::string("cannot write to standard output: ") + std::strerror(error));
    return kExitFailure;
}

int show_help() {
    int error = write_all(STDOUT_FILENO, kUsage);
    return error ? write_failed(error) : kExitSuccess;
}

int show_usage_error(const UsageError& usage) {
    report_problem(usage.problem);
    // As in report_problem, a failing standard error has nowhere to be told
    // of, and the exit status already says that something went wrong.
    write_all(STDERR_FILENO, "\n");
    write_all(STDERR_FILENO, kUsage);
    return kExitUsage;
}

int convert(const Options& options) {
    std::optional<Charset> charset;
    if (options.charset) {
        // Known before the input is read, so a wrong name does not wait on a pipe.
        charset = open_charset(*options.charset, options.mode);
        if (!charset) {
            report_problem("unknown charset '" + *options.charset + "' (iconv -l lists the known ones)");
            return kExitUsage;
        }
    }
    wendlet::Text input;
    try {
        input = read_input(options.file);
    } catch (const InputError& error) {
        report_problem(error.what());
        return kExitFailure;
    }
    // Line by line, a charset failure may come after lines that converted;
    // they must not have gone out.
    Output out(STDOUT_FILENO, options.by_line && charset);
    Filter filter(options.mode, charset ? &*charset : nullptr, report_problem);
    try {
        Outcome outcome = filter.run(input, options.by_line, out);
        if (outcome == Outcome::withheld) return kExitFailure;
        out.finish();
        return outcome == Outcome::converted ? kExitSuccess : kExitFailure;
    } catch (const WriteFailure& failure) {
        return write_failed(failure.error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that went away must show as a write error with a message.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        auto parsed = parse_arguments({argv + 1, static_cast<std::size_t>(argc - 1)});
        if (std::holds_alternative<HelpRequest>(parsed)) return show_help();
        if (auto* usage = std::get_if<UsageError>(&parsed)) return show_usage_error(*usage);
        return convert(std::get<Options>(parsed));
    } catch (const std::bad_alloc&) {
        report_problem("out of memory");
    } catch (const std::exception& error) {
        report_problem(error.what());
    }
    return kExitFailure;
}
