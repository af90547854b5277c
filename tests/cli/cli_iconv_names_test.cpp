// iconv's other names for UTF-8, which only the Linux filter takes: they are
// held to the filter's own UTF-8 rules, where iconv itself lets a code point
// beyond U+10FFFF through.
#include <gtest/gtest.h>

#include <string>

#include "cli_cases.h"

namespace {

TEST(CliIconvNames, EveryNameOfUtf8IsChecked) {
    for (const std::string name : {"ISO-10646/UTF8/", "ISO-IR-193", "OSF05010001"}) {
        expect_runs({
            {{"decode", "-c", name}, "%E4%B8%AD", "中", "", 0},
            {{"decode", "-c", name}, "a%F4%90%80%80", "",
             "wendlet-cli: cannot convert decoded bytes F4 90 80 80: not valid " + name + " (at byte 1)\n", 1},
        });
    }
}

}  // namespace
