// iconv's own names, which only the Linux filter takes: its other names for
// UTF-8, and the charsets of Unicode's own code units. The filter holds UTF-8
// to its own rules with each, both ways, where iconv itself lets a code point
// beyond U+10FFFF or a surrogate through.
#include <gtest/gtest.h>

#include <string>

#include "cli_cases.h"

namespace {

TEST(CliIconvNames, EveryNameOfUtf8IsChecked) {
    for (const std::string name : {"UTF8", "ISO-IR-193", "OSF05010001"}) {
        expect_runs({
            {{"decode", "-c", name}, "%E4%B8%AD", "中", "", 0},
            {{"decode", "-c", name}, "a%F4%90%80%80", "",
             "wendlet-cli: cannot convert decoded bytes F4 90 80 80: not valid " + name + " (at byte 1)\n", 1},
        });
    }
}

TEST(CliIconvNames, NamesOfTheListedCharactersAreTaken) {
    expect_runs({
        {{"encode", "-c", "ISO_8859-1:1987"}, "caf\xC3\xA9", "caf%E9", "", 0},
        {{"decode", "-c", "iso-8859-1"}, "caf%E9", "caf\xC3\xA9", "", 0},
    });
}

TEST(CliIconvNames, UnicodeCodeUnitsHoldUtf8ToItsTable) {
    for (const std::string name : {"UCS-4", "UCS-4LE", "WCHAR_T", "UTF-32", "UTF-16", "UCS-2"}) {
        SCOPED_TRACE(name);
        expect_runs({
            {{"encode", "-c", name}, "a\xF4\x90\x80\x80", "",
             "wendlet-cli: cannot convert bytes F4 90 80 80: not valid UTF-8 (at byte 1)\n", 1},
            {{"encode", "-c", name}, "ab\xED\xA0\x80", "",
             "wendlet-cli: cannot convert bytes ED A0 80: not valid UTF-8 (at byte 2)\n", 1},
            {{"encode", "-c", name}, "\xC0\x80", "", "wendlet-cli: cannot convert bytes C0: not valid UTF-8 (at byte 0)\n", 1},
            {{"encode", "-c", name}, "\xF8\x88\x80\x80\x80", "",
             "wendlet-cli: cannot convert bytes F8: not valid UTF-8 (at byte 0)\n", 1},
        });
    }
    // What iconv would write as UTF-8 of five or six bytes, or as a surrogate.
    expect_runs({
        {{"decode", "-c", "UCS-4"}, "%00%00%00a%00%00N-", "a中", "", 0},
        {{"decode", "-c", "UCS-4"}, "%00%00%00a%7F%FF%FF%FF", "",
         "wendlet-cli: cannot convert decoded bytes 7F FF FF FF: not valid UCS-4 (at byte 10)\n", 1},
        {{"decode", "-c", "UCS-4"}, "%00%00%00a%00%00%00b%00%11%00%00", "",
         "wendlet-cli: cannot convert decoded bytes 00 11 00 00: not valid UCS-4 (at byte 20)\n", 1},
        {{"decode", "-c", "UCS-4"}, "%00%00%D8%00", "",
         "wendlet-cli: cannot convert decoded bytes 00 00 D8 00: not valid UCS-4 (at byte 0)\n", 1},
        {{"decode", "-c", "UCS-4LE"}, "a%00%00%00%00%00%11%00", "",
         "wendlet-cli: cannot convert decoded bytes 00 00 11 00: not valid UCS-4LE (at byte 10)\n", 1},
        {{"decode", "-c", "WCHAR_T"}, "a%00%00%00%00%DC%00%00", "",
         "wendlet-cli: cannot convert decoded bytes 00 DC 00 00: not valid WCHAR_T (at byte 10)\n", 1},
        {{"decode", "-c", "UTF-32"}, "%00%00%FE%FF%00%11%00%00", "",
         "wendlet-cli: cannot convert decoded bytes 00 11 00 00: not valid UTF-32 (at byte 12)\n", 1},
        {{"decode", "-c", "UTF-16LE"}, "a%00%00%D8b%00", "",
         "wendlet-cli: cannot convert decoded bytes 00 D8 62 00: not valid UTF-16LE (at byte 4)\n", 1},
        {{"decode", "--lines", "-c", "UCS-4"}, "%00%00%00a\n%7F%FF%FF%FF\n%00%00%00b", "a\n%7F%FF%FF%FF\nb",
         "wendlet-cli: line 2: cannot convert decoded bytes 7F FF FF FF: not valid UCS-4 (at byte 0)\n", 1},
    });
}

}  // namespace
