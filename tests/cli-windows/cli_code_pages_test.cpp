// What only the Windows build does: code pages by number, and the
// characters where the Windows tables and iconv's differ.
#include <gtest/gtest.h>

#include "cli_cases.h"
#include "cli_process.h"
#include "cli_system.h"

namespace {

TEST(CliCodePages, AnyInstalledCodePageByNumber) {
    expect_runs({
        {{"decode", "-c", "CP1251"}, "%C0%E1", "Аб", "", 0},
        {{"encode", "-c", "cp932"}, "中", "%92%86", "", 0},
        {{"encode", "-c", "cp65001"}, "中", "%E4%B8%AD", "", 0},
        {{"encode", "-c", "cp932"}, "한", "", "wendlet-cli: cannot convert U+D55C \"한\" (bytes ED 95 9C) to cp932 (at byte 0)\n", 1},
    });
}

// The user-defined areas: Windows maps them to the Private Use Area both
// ways, iconv's big5 and gbk reject them.
TEST(CliCodePages, UserDefinedAreasAreThePrivateUseArea) {
    expect_runs({
        {{"decode", "-c", "big5"}, "%FA%40", "\uE000", "", 0},
        {{"encode", "-c", "big5"}, "\uE000", "%FA%40", "", 0},
        {{"decode", "-c", "gbk"}, "%A8%BF%FE%50", "\uE7C8\uE815", "", 0},
        {{"encode", "-c", "gbk"}, "\uE7C8\uE815", "%A8%BF%FEP", "", 0},
    });
}

// Big5's 香港 旅遊 reads as GBK through two user-defined codes, which iconv's
// GBK refuses: GBK alone still converts it so, a list passes over it for
// the Big5 after it. FE50 is user-defined in both: the first of the list takes it.
TEST(CliCodePages, ListPassesOverUserDefinedCodesWhereALaterCharsetConvertsWithout) {
    const std::string big5 = "%AD%BB%B4%E4+%AE%C8%B9C";
    expect_runs({
        {{"decode", "-c", "gbk"}, big5, "\uE134翠 \uE19F笴", "", 0},
        {{"decode", "-l", "-c", "utf-8,gbk,big5", "--stats"}, big5 + "\n%FE%50\n", "香港 旅遊\n\uE815\n",
         "wendlet-cli: 0 lines utf-8, 1 gbk, 1 big5, 0 unchanged\n", 0},
        {{"decode", "-c", "big5,gbk"}, "%FE%50", "\uE284", "", 0},
    });
}

TEST(CliCodePages, CodePagesThatDoNotConvertExactlyAreRefused) {
    // GB18030 has characters of four bytes that their first byte does not
    // announce; ISO-2022 and UTF-7 are documented to refuse the failing
    // flags; the last two are no code page numbers.
    for (const std::string name : {"cp54936", "cp50220", "cp65000", "cp", "cp9x"}) {
        SCOPED_TRACE(name);
        CliRun run = run_bytes({"encode", "-c", name}, "a");
        EXPECT_EQ(run.err, "wendlet-cli: unknown charset '" + name + "' (" + kKnownCharsetsHint + ")\n");
        EXPECT_EQ(run.status, 2);
    }
}

}  // namespace
