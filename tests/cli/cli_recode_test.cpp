// recode's runs of escapes: the raw trail bytes that Big5 and GBK encoders
// leave as they are (Python's quote_plus makes %B9q of Big5's 電), and the
// dialects, through the same table on every platform.
#include <gtest/gtest.h>

#include <string>

#include "cli_cases.h"
#include "cli_process.h"
#include "cli_system.h"

using namespace std::string_literals;

namespace {

const std::vector<std::string> kBig5 = {"recode", "--from=big5", "--to=utf-8"};
const std::vector<std::string> kGbk = {"recode", "--from=gbk", "--to=utf-8"};
const std::vector<std::string> kUtf8OrGbk = {"recode", "--from=utf-8,gbk", "--to=utf-8"};
const std::string kTryHelp = "Try 'wendlet-cli --help' for more information.\n";

std::vector<std::string> with(std::vector<std::string> arguments, const std::string& more) {
    arguments.push_back(more);
    return arguments;
}

std::string cut_lead(const std::string& line, const std::string& bytes, const std::string& charset, int at) {
    return "wendlet-cli: line " + line + ": cannot convert decoded bytes " + bytes + ": not valid " + charset +
           " (at byte " + std::to_string(at) + ")\n";
}

// Each letter, "_" and "~" that quote_plus leaves, after a lead byte.
TEST(CliRecode, RawTrailByteJoinsTheRunOfItsLead) {
    expect_runs({
        // 電腦, as quote_plus(encoding='big5') writes it.
        {kBig5, "q=%B9q%B8%A3&ie=big5", "q=%E9%9B%BB%E8%85%A6&ie=big5", "", 0},
        {kBig5, "%A1_%A1~%A3Z", "%EF%B8%B5%EF%B9%9A%CE%A8", "", 0},
        {kGbk, "%81A%81Z%81a%81_%81~", "%E4%B8%84%E4%B9%91%E4%B9%A4%E4%B9%A2%E4%BA%8A", "", 0},
        // One byte joins, the next is the text's own; after a whole code a letter stays.
        {kBig5, "%B9qq", "%E9%9B%BBq", "", 0},
        {kBig5, "%A4%A4q+%B9%B9q", "%E4%B8%ADq+%E5%87%B3q", "", 0},
        // A lead byte that an escaped byte ends, and the next lead's raw trail.
        {kGbk, "%D6%D0%81A", "%E4%B8%AD%E4%B8%84", "", 0},
        // An escape of ASCII is no lead byte.
        {kGbk, "%41A", "%41A", "", 0},
    });
}

// Digits and "-.+&=" are no trail bytes of either charset, and a line's end
// cuts a run: such a run's lead byte alone does not convert, and the line goes
// out unchanged with its message.
TEST(CliRecode, LeadBeforeAByteThatIsNoTrail) {
    expect_runs({
        {with(kBig5, "-l"), "%B97\n%B9-\n%B9.\n%B9+q\n%B9&q\n%B9\nq", "%B97\n%B9-\n%B9.\n%B9+q\n%B9&q\n%B9\nq",
         cut_lead("1", "B9", "big5", 0) + cut_lead("2", "B9", "big5", 0) + cut_lead("3", "B9", "big5", 0) +
             cut_lead("4", "B9", "big5", 0) + cut_lead("5", "B9", "big5", 0) + cut_lead("6", "B9", "big5", 0),
         1},
        {with(kGbk, "-l"), "x%81\r\nA\n%81%7E\n", "x%81\r\nA\n%E4%BA%8A\n", cut_lead("1", "81", "gbk", 1), 1},
        // Without --lines nothing goes out.
        {kGbk, "%81A%81", "", "wendlet-cli: cannot convert decoded bytes 81: not valid gbk (at byte 4)\n", 1},
    });
}

// The charset tried decides how far a run goes: UTF-8 takes no raw byte, so
// there the run is the escapes alone, and a failure counts a raw byte as one.
TEST(CliRecode, RunsOfEachCharsetTried) {
    expect_runs({
        {with(with(kUtf8OrGbk, "-l"), "--stats"), "%E4%B8%ADq\n%81A\n%81A%E4%B8%AD\n%81A%81\nq~\n%81~\n",
         "%E4%B8%ADq\n%E4%B8%84\n%81A%E4%B8%AD\n%81A%81\nq~\n%E4%BA%8A\n",
         "wendlet-cli: line 3: cannot convert decoded bytes 81: not valid utf-8 (at byte 0); "
         "cannot convert decoded bytes AD: not valid gbk (at byte 10)\n"
         "wendlet-cli: line 4: cannot convert decoded bytes 81: not valid utf-8 (at byte 0); "
         "cannot convert decoded bytes 81: not valid gbk (at byte 4)\n"
         "wendlet-cli: 2 lines utf-8, 2 gbk, 2 unchanged\n",
         1},
        // Two charsets in one line: each converts only its own runs.
        {{"recode", "--from=utf-8,big5", "--to=utf-8", "-l"}, "%E4%B8%AD=%B9q\n", "%E4%B8%AD=%B9q\n",
         "wendlet-cli: line 1: cannot convert decoded bytes B9: not valid utf-8 (at byte 10); "
         "cannot convert decoded bytes AD: not valid big5 (at byte 6)\n",
         1},
        // To Big5 again: the trail goes out escaped, as every byte of a run.
        {{"recode", "--from=utf-8,big5", "--to=big5"}, "%B9q", "%B9%71", "", 0},
    });
}

// A list chooses its charset by the decoding alone: where the target lacks a
// character of the chosen charset's text, the unit fails as with that charset
// alone, rather than going through a later charset that turns it into other text.
TEST(CliRecode, TargetLackingACharacterFailsTheUnit) {
    const std::vector<std::string> to_big5 = {"recode", "--from=utf-8,gbk,big5", "--to=big5", "--stats"};
    const std::string lacks = "cannot convert U+95FB \"闻\" (bytes E9 97 BB) to big5 (in the escapes from byte 2)\n";
    expect_runs({
        {to_big5, "q=%E6%96%B0%E9%97%BB", "",
         "wendlet-cli: " + lacks + "wendlet-cli: 0 inputs utf-8, 0 gbk, 0 big5, 0 unchanged, 1 withheld\n", 1},
        {with(to_big5, "-l"), "q=%E6%96%B0%E9%97%BB\nq=%D6%D0\n", "q=%E6%96%B0%E9%97%BB\nq=%A4%A4\n",
         "wendlet-cli: line 1: " + lacks + "wendlet-cli: 0 lines utf-8, 1 gbk, 0 big5, 1 unchanged\n", 1},
        // UTF-8 gives a character Big5 lacks, but a later run is not UTF-8: GBK decodes it all.
        {{"recode", "--from=utf-8,gbk", "--to=big5"}, "%C3%A9=%D6%D0", "%AD%54=%A4%A4", "", 0},
        {{"recode", "--from=utf-8", "--to=big5", "-l"}, "%C3%A9=%D6%D0\n", "%C3%A9=%D6%D0\n",
         "wendlet-cli: line 1: cannot convert U+00E9 \"é\" (bytes C3 A9) to big5 (in the escapes from byte 0)\n", 1},
    });
}

TEST(CliRecode, Dialects) {
    expect_runs({
        // "+" stays "+" in either dialect; RFC 3986 wants two digits.
        {with(kGbk, "--rfc3986"), "a+b%D6%D0%81A", "a+b%E4%B8%AD%E4%B8%84", "", 0},
        {with(kGbk, "--rfc3986"), "%D6%D0%4", "%D6%D0%4", "wendlet-cli: malformed escape '%4' (at byte 6)\n", 1},
        {with(with(kGbk, "--rfc3986"), "-l"), "%D6%D0%4\n%D6%D0\n", "%D6%D0%4\n%E4%B8%AD\n",
         "wendlet-cli: line 1: malformed escape '%4' (at byte 6)\n", 1},
        // Leniently a malformed escape is copied, and the recoding goes on.
        {with(kGbk, "--lenient"), "100% %D6%D0%zz%4", "100% %E4%B8%AD%zz%4", "", 0},
        {with(kGbk, "--lenient"), "%%D6%D0%%4%41%", "%%E4%B8%AD%%4%41%", "", 0},
        {with(kBig5, "--lenient"), "%B9q%4\0%"s, "%E9%9B%BB%4\0%"s, "", 0},
        // A copied "%" cuts a run, between a lead and its trail too, and counts one byte.
        {with(with(kGbk, "--lenient"), "-l"), "%D6%4%D0\n%zz%81\n", "%D6%4%D0\n%zz%81\n",
         cut_lead("1", "D6", "gbk", 0) + cut_lead("2", "81", "gbk", 3), 1},
        {{"recode", "--keep=/", "--from=gbk", "--to=utf-8"}, "%2F", "",
         "wendlet-cli: option '--keep' does not apply to recode, whose escapes stay escapes\n" + kTryHelp, 2},
    });
}

// Blocks of two to four bytes end between a lead's escape and its raw trail,
// and inside a malformed escape.
TEST(CliRecode, BlockEndsInsideRuns) {
    RestoredVariable block("WENDLET_CLI_BLOCK_SIZE");
    for (const char* size : {"2", "3", "4"}) {
        SCOPED_TRACE(size);
        set_environment("WENDLET_CLI_BLOCK_SIZE", size);
        expect_runs({
            {kBig5, "q=%B9q%B8%A3&", "q=%E9%9B%BB%E8%85%A6&", "", 0},
            {with(kUtf8OrGbk, "-l"), "%81A\n%E4%B8%AD\n%81A%81\n", "%E4%B8%84\n%E4%B8%AD\n%81A%81\n",
             "wendlet-cli: line 3: cannot convert decoded bytes 81: not valid utf-8 (at byte 0); "
             "cannot convert decoded bytes 81: not valid gbk (at byte 4)\n",
             1},
            {with(kGbk, "--lenient"), "%z%81A%4%%D6%D0", "%z%E4%B8%84%4%%E4%B8%AD", "", 0},
        });
    }
}

// A block of 48 bytes holds several whole lines, recoded in one sweep: a
// line that no charset recodes, or that does not decode, stops the sweep
// there and goes alone with its line's number, and the lines after it are
// swept again; a block where a line does not decode goes line by line.
TEST(CliRecode, WholeLinesOfABlockKeepTheirCharsetsAndMessages) {
    RestoredVariable block("WENDLET_CLI_BLOCK_SIZE");
    set_environment("WENDLET_CLI_BLOCK_SIZE", "48");
    expect_runs({
        {with(with(kUtf8OrGbk, "-l"), "--stats"), "%E4%B8%AD\n%81A\n%81A%81\n%D6%D0\r\nq\n%81A%E4%B8%AD\n%81A\n",
         "%E4%B8%AD\n%E4%B8%84\n%81A%81\n%E4%B8%AD\r\nq\n%81A%E4%B8%AD\n%E4%B8%84\n",
         "wendlet-cli: line 3: cannot convert decoded bytes 81: not valid utf-8 (at byte 0); "
         "cannot convert decoded bytes 81: not valid gbk (at byte 4)\n"
         "wendlet-cli: line 6: cannot convert decoded bytes 81: not valid utf-8 (at byte 0); "
         "cannot convert decoded bytes AD: not valid gbk (at byte 10)\n"
         "wendlet-cli: 2 lines utf-8, 3 gbk, 2 unchanged\n",
         1},
        {with(kUtf8OrGbk, "-l"), "%81A\nq%zz\n%D6%D0\n%E4%B8%AD\n%D6%D0\n%81A\n",
         "%E4%B8%84\nq%zz\n%E4%B8%AD\n%E4%B8%AD\n%E4%B8%AD\n%E4%B8%84\n",
         "wendlet-cli: line 2: malformed escape '%zz' (at byte 1)\n", 1},
    });
}

}  // namespace
