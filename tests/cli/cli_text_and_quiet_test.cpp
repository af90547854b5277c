// Texts from the command line in place of the input, and --quiet's count of
// the failures in place of their messages.
#include <gtest/gtest.h>

#include <string>

#include "cli_cases.h"

namespace {

// Each text goes out on a line of its own, whatever became of it, so that a
// shell's $(...) takes it whole; standard input is not read.
TEST(CliText, EachTextIsConvertedOntoALineOfItsOwn) {
    expect_runs({
        {{"encode", "--text", "a b", "--text", "", "--text=x/y"}, "not read", "a+b\n\nx%2Fy\n", "", 0},
        // Taken as it stands, though it begins with "-" or is an option's name.
        {{"encode", "--text", "-l", "--text", "--text"}, "", "%2Dl\n%2D%2Dtext\n", "", 0},
        {{"decode", "--text=%zz", "--text", "%41"}, "", "%zz\nA\n",
         "wendlet-cli: text 1: malformed escape '%zz' (at byte 0)\n", 1},
        {{"decode", "-l", "--text", "%41\r\n%zz"}, "", "A\r\n%zz\n",
         "wendlet-cli: text 1: line 2: malformed escape '%zz' (at byte 0)\n", 1},
        // A text that does not convert goes out unchanged, alone or among others.
        {{"encode", "-c", "big5", "--text", "😀"}, "", "😀\n",
         "wendlet-cli: text 1: cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5 (at byte 0)\n", 1},
        {{"encode", "-c", "big5", "--text", "中", "--text", "😀"}, "", "%A4%A4\n😀\n",
         "wendlet-cli: text 2: cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5 (at byte 0)\n", 1},
        {{"decode", "-c", "big5", "--text", "%A4%A4%FF"}, "", "%A4%A4%FF\n",
         "wendlet-cli: text 1: cannot convert decoded bytes FF: not valid big5 (at byte 6)\n", 1},
        {{"decode", "-q", "--text", "%zz", "--text", "a", "--text", "%"}, "", "%zz\na\n%\n",
         "wendlet-cli: 2 of 3 texts did not decode\n", 1},
    });
}

TEST(CliQuiet, OneCountInsteadOfAMessageForEachFailure) {
    expect_runs({
        {{"decode", "-q"}, "100%", "100%", "wendlet-cli: standard input did not decode\n", 1},
        {{"decode", "-", "--quiet"}, "%41", "A", "", 0},
        {{"decode", "-ql"}, "%zz\n%41\r\n%\n", "%zz\nA\r\n%\n", "wendlet-cli: 2 of 3 lines did not decode\n", 1},
        {{"decode", "-ql"}, "%zz", "%zz", "wendlet-cli: 1 of 1 line did not decode\n", 1},
        {{"encode", "-q", "-c", "big5"}, "😀", "", "wendlet-cli: standard input did not encode\n", 1},
        {{"encode", "-ql", "-c", "big5"}, "中\n😀", "%A4%A4\n😀", "wendlet-cli: 1 of 2 lines did not encode\n", 1},
        {{"decode", "-ql", "-c", "big5"}, "%FF\n%zz\n%A4%A4", "%FF\n%zz\n中", "wendlet-cli: 2 of 3 lines did not decode\n", 1},
    });
}

}  // namespace
