// Help, version, usage errors and unknown charsets: where the text goes and the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_cases.h"
#include "cli_process.h"
#include "cli_system.h"

namespace {

TEST(CliCommandLine, HelpGoesToStandardOutput) {
    // The last three forms try the parsing: "-lh" finds h behind another letter, "nofile" brings
    // no complaint about a missing file, and "--h" is enough of a prefix to pick the help.
    const std::vector<std::vector<std::string>> requests = {{"--help"}, {"-h"}, {"encode", "-h"}, {"-lh"}, {"decode", "--help", "nofile"}, {"--h"}};
    for (const auto& arguments : requests) {
        SCOPED_TRACE(arguments.front());
        CliRun run = run_cli(arguments, "unread");
        // Only the opening line and two landmarks are pinned, so the text between them may change
        // without touching this test.
        EXPECT_TRUE(run.out.starts_with("Usage: wendlet-cli [OPTIONS] encode|decode [FILE]...\n")) << run.out;
        EXPECT_NE(run.out.find("Examples:"), std::string::npos);
        // The line break and six spaces tie the match to an indented entry of its own; a mention
        // of --version inside a sentence would not pass.
        EXPECT_NE(run.out.find("\n      --version "), std::string::npos);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

TEST(CliCommandLine, VersionGoesToStandardOutput) {
    // Like the help, it ends the command line wherever it stands.
    const std::vector<std::vector<std::string>> requests = {{"--version"}, {"encode", "--version"}, {"decode", "--version", "nofile"}, {"--vers"}, {"--v"}};
    for (const auto& arguments : requests) {
        // The last argument tells these requests apart better than the first, which is often just
        // the mode; the third one shows as "nofile".
        SCOPED_TRACE(arguments.back());
        CliRun run = run_cli(arguments, "unread");
        // WENDLET_VERSION has to be a string literal, because it is joined to its neighbours at
        // compile time.
        EXPECT_EQ(run.out, "wendlet-cli " WENDLET_VERSION "\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

TEST(CliCommandLine, UsageErrorNamesTheProblemAndPointsToTheHelp) {
    struct Misuse {
        std::vector<std::string> arguments;
        std::string problem;
    };
    // Messages give a long option's full name even where it was shortened: "--li=" is told as
    // '--lines', and its empty value still counts as a value. In "--from --to=utf-8" the second
    // word becomes the list of --from, which leaves --to missing. After --text, "a" is the text
    // and "b" the surplus FILE.
    const Misuse cases[] = {
        {{}, "no mode given: encode, decode or recode"},
        {{"bogus"}, "unknown mode 'bogus'"},
        {{"Encode"}, "unknown mode 'Encode'"},
        {{"encode", "--bogus"}, "unknown option '--bogus'"},
        {{"encode", "--linesx"}, "unknown option '--linesx'"},
        {{"encode", "--=big5"}, "unknown option '--=big5'"},
        {{"encode", "--bogus=x"}, "unknown option '--bogus=x'"},
        {{"-x", "encode"}, "unknown option '-x'"},
        {{"-lx", "encode"}, "unknown option '-x'"},
        {{"-V"}, "unknown option '-V'"},
        {{"encode", "--lines=yes"}, "option '--lines' takes no value"},
        {{"--version=2"}, "option '--version' takes no value"},
        {{"encode", "--li="}, "option '--lines' takes no value"},
        {{"--h=x"}, "option '--help' takes no value"},
        {{"encode", "--ch"}, "option '--charset' needs a charset name"},
        {{"encode", "-c"}, "option '-c' needs a charset name"},
        {{"encode", "--charset"}, "option '--charset' needs a charset name"},
        {{"encode", "--charset="}, "option '--charset' needs a charset name"},
        {{"encode", "--text", "a", "b"}, "option '--text' takes no FILE, but 'b' is given"},
        {{"decode", "--te=a", "-"}, "option '--text' takes no FILE, but '-' is given"},
        {{"encode", "--text"}, "option '--text' needs a text"},
        {{"encode", "--quiet=yes"}, "option '--quiet' takes no value"},
        {{"recode", "--from=gbk"}, "recode needs '--from=LIST' and '--to=NAME'"},
        {{"recode", "--to=utf-8"}, "recode needs '--from=LIST' and '--to=NAME'"},
        {{"recode", "--from", "--to=utf-8"}, "recode needs '--from=LIST' and '--to=NAME'"},
        {{"recode", "-c", "gbk", "--from=gbk", "--to=utf-8"}, "recode takes '--from' and '--to', not '--charset'"},
        {{"decode", "--from=gbk"}, "options '--from' and '--to' are for recode"},
        {{"recode", "--from=gbk", "--to="}, "option '--to' needs a charset name"},
        {{"decode", "--stats=yes"}, "option '--stats' takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // With "a b" to read, a run that went ahead would print something, so the empty output
        // expected below shows that the misuse stopped it before any conversion.
        CliRun run = run_cli(c.arguments, "a b");
        EXPECT_EQ(run.err, "wendlet-cli: " + c.problem + "\nTry 'wendlet-cli --help' for more information.\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 2);
    }
}

TEST(CliCommandLine, LongOptionsMayBeShortened) {
    // The charset may follow a shortened name after "=" or as the next argument, and a shortened
    // option may stand before or after the mode.
    expect_runs({
        {{"encode", "--li"}, "a b\nc", "a+b\nc", "", 0},
        {{"--lin", "encode"}, "a b\nc", "a+b\nc", "", 0},
        {{"encode", "--char=big5"}, "中", "%A4%A4", "", 0},
        {{"encode", "--c", "big5", "--line"}, "中\n", "%A4%A4\n", "", 0},
    });
}

TEST(CliCommandLine, OptionsEndAtDoubleDash) {
    // After "--", "-l" is the file's name, not the option.
    CliRun run = run_cli({"encode", "--", "-l"}, "a\nb");
    // This needs a current folder without a file named "-l". Status 1 marks a failure at work,
    // where a wrong command line gives 2.
    EXPECT_EQ(run.err, "wendlet-cli: cannot read '-l': No such file or directory\n");
    EXPECT_EQ(run.status, 1);
}

TEST(CliCommandLine, UnknownCharsetIsAUsageError) {
    for (const char* mode : {"encode", "decode"}) {
        // A code page that no system here has installed is as unknown as a name.
        for (const std::string name : {"no-such-charset", "cp99999"}) {
            SCOPED_TRACE(std::string(mode) + " " + name);
            CliRun run = run_cli({mode, "-c", name}, "%41");
            // Unlike the misuses above, this message ends with the hint on known charsets, not
            // with the pointer to the help.
            EXPECT_EQ(run.err, "wendlet-cli: unknown charset '" + name + "' (" + kKnownCharsetsHint + ")\n");
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.status, 2);
        }
    }
}

}  // namespace
