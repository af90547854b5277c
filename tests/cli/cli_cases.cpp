/*
 * Runs the cases of a table in order through one of two runners of the same signature and compares
 * output, errors and status exactly; a mismatch is recorded and the loop goes on.
 */
#include "cli_cases.h"

#include <gtest/gtest.h>

#include "cli_process.h"

namespace {

void expect_each(const std::vector<CliCase>& cases, CliRun (*run_case)(const std::vector<std::string>&, const std::string&)) {
    for (const auto& c : cases) {
        std::string command;
        for (const auto& argument : c.arguments) command += " " + argument;
        // Arguments are joined by bare spaces, for reading only: "a b" looks like two.
        SCOPED_TRACE("wendlet-cli" + command + " <<< " + c.input);
        CliRun run = run_case(c.arguments, c.input);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

CliRun run_shipped(const std::vector<std::string>& arguments, const std::string& input) { return run_cli(arguments, input); }

}  // namespace

void expect_runs(const std::vector<CliCase>& cases) { expect_each(cases, run_bytes); }

void expect_program_runs(const std::vector<CliCase>& cases) { expect_each(cases, run_shipped); }
