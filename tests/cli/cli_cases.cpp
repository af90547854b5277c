#include "cli_cases.h"

#include <gtest/gtest.h>

#include "cli_process.h"

void expect_runs(const std::vector<CliCase>& cases) {
    for (const auto& c : cases) {
        std::string command;
        for (const auto& argument : c.arguments) command += " " + argument;
        SCOPED_TRACE("wendlet-cli" + command + " <<< " + c.input);
        CliRun run = run_cli(c.arguments, c.input);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}
