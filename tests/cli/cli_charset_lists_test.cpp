// Lists of charsets tried in turn for each unit, recode, --stats and the
// byte order mark before encode -c: through the same table on every platform.
#include <gtest/gtest.h>

#include <string>

#include "cli_cases.h"
#include "cli_process.h"
#include "cli_system.h"

using namespace std::string_literals;

namespace {

// 搜索 in UTF-8, which is also GBK for 鎼滅储; 中 in GBK, which is no UTF-8.
const std::string kSearchUtf8 = "%E6%90%9C%E7%B4%A2";
const std::string kMiddleGbk = "%D6%D0";

TEST(CliCharsetLists, EachLineTakesTheFirstCharsetThatConvertsAllOfIt) {
    const std::string log = "q=" + kSearchUtf8 + "\nq=" + kMiddleGbk + "\nq=plain\nq=%FF\n";
    expect_runs({
        {{"decode", "-l", "-c", "utf-8,gbk"}, log, "q=搜索\nq=中\nq=plain\nq=%FF\n",
         "wendlet-cli: line 4: cannot convert decoded bytes FF: not valid utf-8 (at byte 2); "
         "cannot convert decoded bytes FF: not valid gbk (at byte 2)\n",
         1},
        // The order decides where a line is valid in both.
        {{"decode", "-l", "-c", "gbk,utf-8"}, "q=" + kSearchUtf8 + "\n", "q=鎼滅储\n", "", 0},
        // A whole input is one unit: one charset for all of it.
        {{"decode", "-c", "utf-8,gbk"}, kMiddleGbk + "+" + kMiddleGbk, "中 中", "", 0},
        {{"decode", "-c", "utf-8,gbk"}, kSearchUtf8 + kMiddleGbk, "鎼滅储中", "", 0},
        // A decode failure does not depend on the charset and is told once.
        {{"decode", "-l", "-c", "utf-8,gbk"}, "%zz\n", "%zz\n",
         "wendlet-cli: line 1: malformed escape '%zz' (at byte 0)\n", 1},
        // Encoding takes the first charset that holds every character: 简 is no Big5.
        {{"encode", "-l", "-c", "big5,gbk"}, "中\n简\n😀\n", "%A4%A4\n%BC%F2\n😀\n",
         "wendlet-cli: line 3: cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5 (at byte 0); "
         "cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to gbk (at byte 0)\n",
         1},
        {{"encode", "-c", "big5,utf-8"}, "中😀", "%E4%B8%AD%F0%9F%98%80", "", 0},
        // Malformed UTF-8 fails alike for every charset, and is told once.
        {{"encode", "-c", "big5,gbk"}, "a\xFF", "", "wendlet-cli: cannot convert bytes FF: not valid UTF-8 (at byte 1)\n", 1},
    });
}

// Big5's 香港 旅遊 as quote_plus writes it. 香 (AD BB) and 旅 (AE C8) are
// user-defined codes of GBK: code page 936 gives characters of the private
// use area for them, iconv's GBK refuses them, and on both the text is Big5.
const std::string kHongKongTravelBig5 = "%AD%BB%B4%E4+%AE%C8%B9C";
// Big5's user-defined C6A1 and C6C0, U+F6B1 and U+F6D0 on both systems;
// C6A1 is also UTF-8's ơ and GBK's 啤, C6C0 no UTF-8 and GBK's 评.
const std::string kUserDefinedBig5 = "%C6%A1";
const std::string kUserDefinedBig5NoUtf8 = "%C6%C0";

TEST(CliCharsetLists, PrivateUseTextGivesWayToALaterCharsetWithout) {
    const std::vector<std::string> to_utf8 = {"recode", "--from=utf-8,gbk,big5", "--to=utf-8"};
    expect_runs({
        {{"decode", "-l", "-c", "utf-8,gbk,big5", "--stats"},
         kSearchUtf8 + "\n" + kMiddleGbk + "\n" + kHongKongTravelBig5 + "\n",
         "搜索\n中\n香港 旅遊\n", "wendlet-cli: 1 line utf-8, 1 gbk, 1 big5, 0 unchanged\n", 0},
        {{"decode", "-c", "utf-8,gbk,big5", "--stats"}, kHongKongTravelBig5, "香港 旅遊",
         "wendlet-cli: 0 inputs utf-8, 0 gbk, 1 big5, 0 unchanged, 0 withheld\n", 0},
        {to_utf8, "q=" + kHongKongTravelBig5, "q=%E9%A6%99%E6%B8%AF+%E6%97%85%E9%81%8A", "", 0},
        {{"recode", "-l", "--from=big5,gbk", "--to=utf-8"}, "q=" + kUserDefinedBig5 + "\n", "q=%E5%95%A4\n", "", 0},
        // Big5's private use gives way to a later charset, whichever it is.
        {{"decode", "-l", "-c", "big5,utf-8,gbk"}, kUserDefinedBig5 + "\n" + kUserDefinedBig5NoUtf8 + "\n",
         "ơ\n评\n", "", 0},
        {{"decode", "-c", "big5,gbk"}, kUserDefinedBig5, "啤", "", 0},
        // UTF-8 is held to the same rule: U+E861 twice is also Big5's 謘∵﹛.
        {{"decode", "-c", "utf-8,big5"}, "%EE%A1%A1%EE%A1%A1", "謘∵﹛", "", 0},
    });
}

// Where no charset converts the unit without such a character, the first
// that converts it at all is taken, as a single charset takes it.
TEST(CliCharsetLists, PrivateUseTextIsTakenWhereNoLaterCharsetConvertsWithout) {
    expect_runs({
        {{"decode", "-c", "big5"}, kUserDefinedBig5, "\uF6B1", "", 0},
        {{"decode", "-l", "-c", "utf-8,big5", "--stats"}, kUserDefinedBig5NoUtf8 + "\n%EE%80%80\n",
         "\uF6D0\n\uE000\n", "wendlet-cli: 1 line utf-8, 1 big5, 0 unchanged\n", 0},
        {{"decode", "-c", "big5,cp950,utf-8", "--stats"}, kUserDefinedBig5NoUtf8, "\uF6D0",
         "wendlet-cli: 1 input big5, 0 cp950, 0 utf-8, 0 unchanged, 0 withheld\n", 0},
        {{"recode", "--from=utf-8,big5", "--to=utf-8"}, kUserDefinedBig5NoUtf8, "%EF%9B%90", "", 0},
        // A unit that none converts is told as before.
        {{"decode", "-l", "-c", "big5,utf-8"}, kUserDefinedBig5NoUtf8 + "%FF\n", kUserDefinedBig5NoUtf8 + "%FF\n",
         "wendlet-cli: line 1: cannot convert decoded bytes FF: not valid big5 (at byte 6); "
         "cannot convert decoded bytes C6 C0: not valid utf-8 (at byte 0)\n",
         1},
    });
}

TEST(CliCharsetLists, EmptyOrUnknownItemIsAUsageError) {
    const std::string unknown = "wendlet-cli: unknown charset 'no-such-charset' ("s + kKnownCharsetsHint + ")\n";
    expect_runs({
        {{"decode", "-c", "utf-8,,gbk"}, "%41", "", "wendlet-cli: empty charset name in 'utf-8,,gbk'\n", 2},
        {{"decode", "-c", "utf-8,"}, "%41", "", "wendlet-cli: empty charset name in 'utf-8,'\n", 2},
        {{"encode", "-c", ",gbk"}, "a", "", "wendlet-cli: empty charset name in ',gbk'\n", 2},
        {{"encode", "-c", ","}, "a", "", "wendlet-cli: empty charset name in ','\n", 2},
        // Each item is held to what a name may be made of.
        {{"decode", "-c", "utf-8,gbk!"}, "%41", "", "wendlet-cli: unknown charset 'gbk!' ("s + kKnownCharsetsHint + ")\n", 2},
        {{"decode", "-c", "utf-8,no-such-charset"}, "%41", "", unknown, 2},
        {{"recode", "--from=gbk,no-such-charset", "--to=utf-8"}, "%41", "", unknown, 2},
        {{"recode", "--from=gbk", "--to=no-such-charset"}, "%41", "", unknown, 2},
    });
}

TEST(CliCharsetLists, StatsCountTheUnitsOfEachCharset) {
    const std::string log = kSearchUtf8 + "\n" + kMiddleGbk + "\n\n%FF\n%zz";
    expect_runs({
        {{"decode", "-l", "-c", "utf-8,gbk", "--stats"}, log, "搜索\n中\n\n%FF\n%zz",
         "wendlet-cli: line 4: cannot convert decoded bytes FF: not valid utf-8 (at byte 0); "
         "cannot convert decoded bytes FF: not valid gbk (at byte 0)\n"
         "wendlet-cli: line 5: malformed escape '%zz' (at byte 0)\n"
         "wendlet-cli: 2 lines utf-8, 1 gbk, 2 unchanged\n",
         1},
        {{"encode", "-l", "--stats"}, "a\nb\nc", "a\nb\nc", "wendlet-cli: 3 lines converted, 0 unchanged\n", 0},
        {{"--stats", "decode", "-c", "utf-8,gbk"}, kMiddleGbk, "中",
         "wendlet-cli: 0 inputs utf-8, 1 gbk, 0 unchanged, 0 withheld\n", 0},
        {{"decode", "-c", "utf-8", "--stats"}, "%FF", "",
         "wendlet-cli: cannot convert decoded bytes FF: not valid utf-8 (at byte 0)\n"
         "wendlet-cli: 0 inputs utf-8, 0 unchanged, 1 withheld\n",
         1},
        {{"decode", "--stats"}, "%zz", "%zz",
         "wendlet-cli: malformed escape '%zz' (at byte 0)\n"
         "wendlet-cli: 0 inputs converted, 1 unchanged, 0 withheld\n",
         1},
    });
}

TEST(CliCharsetLists, RecodeTurnsEscapesIntoTheTargetAndCopiesTheRest) {
    const std::vector<std::string> to_utf8 = {"recode", "--from=utf-8,gbk", "--to=utf-8"};
    auto with = [](std::vector<std::string> arguments, const std::string& more) {
        arguments.push_back(more);
        return arguments;
    };
    expect_runs({
        {to_utf8, "/s?wd=%D6%D0&ie=gbk", "/s?wd=%E4%B8%AD&ie=gbk", "", 0},
        // Every byte of a run is an escape again, letters too; "+" and raw bytes stay.
        {to_utf8, "a+%41%d6%d0\xA4x", "a+%41%E4%B8%AD\xA4x", "", 0},
        // An escape cut short by the end of the input, or of a line, gives its one digit.
        {with(to_utf8, "-l"), kMiddleGbk + "%4\r\n" + kMiddleGbk + "%4", "%E4%B8%AD%04\r\n%E4%B8%AD%04", "", 0},
        {to_utf8, "%D6%D0%4\0x"s, "%E4%B8%AD%04x", "", 0},
        {{"recode", "--from=gbk", "--to=big5"}, "q=%D6%D0", "q=%A4%A4", "", 0},
        {{"recode", "--from=big5", "--to=gbk", "-l"}, "%A4%A4\n", "%D6%D0\n", "", 0},
        // A raw byte that is no trail byte cuts a character, and escapes
        // of two charsets in one line leave it to none.
        {with(to_utf8, "-l"), "%D6-%D0\n%E4%B8%AD&" + kMiddleGbk + "\n", "%D6-%D0\n%E4%B8%AD&" + kMiddleGbk + "\n",
         "wendlet-cli: line 1: cannot convert decoded bytes D6: not valid utf-8 (at byte 0); "
         "cannot convert decoded bytes D6: not valid gbk (at byte 0)\n"
         "wendlet-cli: line 2: cannot convert decoded bytes D6 D0: not valid utf-8 (at byte 10); "
         "cannot convert decoded bytes AD: not valid gbk (at byte 6)\n",
         1},
        {with(to_utf8, "-l"), "a%zz\n%D6%D0\n", "a%zz\n%E4%B8%AD\n",
         "wendlet-cli: line 1: malformed escape '%zz' (at byte 1)\n", 1},
        // Without --lines nothing goes out of an input that does not convert.
        {{"recode", "--from=gbk", "--to=big5"}, "ok%41 x=%BC%F2", "",
         "wendlet-cli: cannot convert U+7B80 \"简\" (bytes E7 AE 80) to big5 (in the escapes from byte 8)\n", 1},
        {with(to_utf8, "--stats"), kMiddleGbk, "%E4%B8%AD", "wendlet-cli: 0 inputs utf-8, 1 gbk, 0 unchanged, 0 withheld\n", 0},
    });
}

// The mark is dropped only at the input's start, before a charset; a message
// names it, and every character that shows nothing, by its code point alone.
TEST(CliCharsetLists, ByteOrderMarkBeforeEncodingToACharset) {
    const std::string mark = "\xEF\xBB\xBF";
    expect_runs({
        {{"encode", "-c", "big5"}, mark + "中", "%A4%A4", "", 0},
        {{"encode", "-c", "big5"}, mark, "", "", 0},
        {{"encode", "-c", "big5"}, mark + mark + "中", "",
         "wendlet-cli: cannot convert U+FEFF (bytes EF BB BF) to big5 (at byte 3)\n", 1},
        {{"encode", "-c", "utf-8"}, "a" + mark, "a%EF%BB%BF", "", 0},
        {{"encode", "-l", "-c", "utf-8"}, mark + "a\n" + mark + "b", "a\n%EF%BB%BFb", "", 0},
        {{"encode", "-l", "-c", "big5"}, "x\n" + mark, "x\n" + mark,
         "wendlet-cli: line 2: cannot convert U+FEFF (bytes EF BB BF) to big5 (at byte 0)\n", 1},
        {{"encode", "-c", "big5"}, "\xE2\x80\x8B", "",
         "wendlet-cli: cannot convert U+200B (bytes E2 80 8B) to big5 (at byte 0)\n", 1},
        // Without a charset the bytes are the text's, and the mark with them.
        {{"encode"}, mark, "%EF%BB%BF", "", 0},
        // Bytes that only begin like the mark are text.
        {{"encode", "-c", "utf-8"}, "\xEF\xBB\x80", "%EF%BB%80", "", 0},
    });
}

// A block's whole lines go through the first charset together up to one
// that it does not convert, which goes line by line, through every charset;
// a CR in a line, beside one in its break, is escaped. At every block size,
// so that lines fall whole and cut in blocks.
TEST(CliCharsetLists, LinesOfABlockThatAllConvertGoTogether) {
    RestoredVariable block("WENDLET_CLI_BLOCK_SIZE");
    const std::string none = "wendlet-cli: line 4: cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5 (at byte 0); "
                             "cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to gbk (at byte 0)\n";
    for (const char* size : {"2", "5", "16", "65536"}) {
        SCOPED_TRACE(size);
        set_environment("WENDLET_CLI_BLOCK_SIZE", size);
        expect_runs({
            {{"encode", "-l", "-c", "big5,gbk", "--stats"}, "中\n簡\n简\n😀\nx y\n中\r\n",
             "%A4%A4\n%C2%B2\n%BC%F2\n😀\nx+y\n%A4%A4\r\n", none + "wendlet-cli: 4 lines big5, 1 gbk, 1 unchanged\n", 1},
            {{"encode", "-l", "-c", "big5", "--rfc3986"}, "x\n中 a\r\n~b", "x\n%A4%A4%20a\r\n~b", "", 0},
            {{"encode", "-l", "-c", "gbk"}, "a\n\rb\r\nc\r\r\n中\rd\n\r", "a\n%0Db\r\nc%0D\r\n%D6%D0%0Dd\n%0D", "", 0},
            {{"encode", "-l"}, "a\n\rb\r\nc\r\r\nd e\n\r", "a\n%0Db\r\nc%0D\r\nd+e\n%0D", "", 0},
            {{"encode", "-l", "--stats"}, "a\r\nb\rc\n\n", "a\r\nb%0Dc\n\n", "wendlet-cli: 3 lines converted, 0 unchanged\n", 0},
        });
    }
}

// Block ends of three bytes fall inside the mark and the escapes.
TEST(CliCharsetLists, BlockEndsInsideTheMarkAndTheEscapes) {
    RestoredVariable block("WENDLET_CLI_BLOCK_SIZE");
    for (const char* size : {"2", "3", "4"}) {
        SCOPED_TRACE(size);
        set_environment("WENDLET_CLI_BLOCK_SIZE", size);
        expect_runs({
            {{"encode", "-c", "gbk"}, "\xEF\xBB\xBF中", "%D6%D0", "", 0},
            {{"encode", "-c", "utf-8"}, "\xEF\xBB\x80", "%EF%BB%80", "", 0},
            {{"recode", "--from=utf-8,gbk", "--to=utf-8", "-l"}, "a%D6%D0b%D6%D0\n%E4%B8%AD",
             "a%E4%B8%ADb%E4%B8%AD\n%E4%B8%AD", "", 0},
            {{"decode", "-l", "-c", "utf-8,gbk"}, kSearchUtf8 + "\n" + kMiddleGbk, "搜索\n中", "", 0},
        });
    }
}

// decode --lines through a charset takes whole lines a block at a time;
// blocks of a few bytes up to the whole log put their ends inside escapes,
// before and after a failing line, a CRLF and a line longer than a block.
TEST(CliCharsetLists, LinesOfABlockConvertAsEachAlone) {
    const std::string kPlainRun = "0+1+2+3+4+5+6+7+8+9+";
    const std::string kPlainRunDecoded = "0 1 2 3 4 5 6 7 8 9 ";
    const std::string kBig5Codes = "q=%A4@+%A4%40\n"  // 一, its trail byte raw and then escaped
                                   "\xA4%40x\n"      // its lead byte raw
                                   "%A4+ok\n"         // "+" after a lead byte
                                   + kPlainRun + "%A4%FF\n"
                                   "%F9%FE%F9%FE\n"   // ▓, the last code
                                   + kPlainRun + "%A4%40\n";
    const std::string log = "q=%D6%D0\n"        // 中 in GBK
                            "q=" + kSearchUtf8 + "\n"
                            "q=%FF\n"            // in neither
                            "q=%CE%C4\r\n"       // 文, before a CRLF
                            "x%D6\r\n"           // a lead byte alone, right before the CR
                            "a%0Ab+%D6%D0\n"     // an escaped LF: one line decoded as two
                            "c%0D\n"             // an escaped CR before the break is content
                            + std::string(20, ' ') + "%D6%D0%D6%D0%D6%D0%D6%D0%D6%D0%D6%D0%D6%D0%D6%D0\n"
                            "%D6%D0";
    const std::string long_line = std::string(20, ' ') + "中中中中中中中中\n";
    RestoredVariable block("WENDLET_CLI_BLOCK_SIZE");
    for (const char* size : {"2", "7", "16", "21", "40", "64", "65536"}) {
        SCOPED_TRACE(size);
        set_environment("WENDLET_CLI_BLOCK_SIZE", size);
        expect_runs({
            {{"decode", "-l", "-c", "gbk"}, log,
             "q=中\nq=鎼滅储\nq=%FF\nq=文\r\nx%D6\r\na\nb 中\nc\r\n" + long_line + "中",
             "wendlet-cli: line 3: cannot convert decoded bytes FF: not valid gbk (at byte 2)\n"
             "wendlet-cli: line 5: cannot convert decoded bytes D6: not valid gbk (at byte 1)\n",
             1},
            {{"decode", "-l", "-c", "utf-8,gbk", "--stats"}, log,
             "q=中\nq=搜索\nq=%FF\nq=文\r\nx%D6\r\na\nb 中\nc\r\n" + long_line + "中",
             "wendlet-cli: line 3: cannot convert decoded bytes FF: not valid utf-8 (at byte 2); "
             "cannot convert decoded bytes FF: not valid gbk (at byte 2)\n"
             "wendlet-cli: line 5: cannot convert decoded bytes D6: not valid utf-8 (at byte 1); "
             "cannot convert decoded bytes D6: not valid gbk (at byte 1)\n"
             "wendlet-cli: 2 lines utf-8, 5 gbk, 2 unchanged\n",
             1},
            // Big5's table, a failing line between two that convert.
            {{"decode", "-l", "-c", "big5"}, "%A4%A4\n%FF\n%A4%E5\n", "中\n%FF\n文\n",
             "wendlet-cli: line 2: cannot convert decoded bytes FF: not valid big5 (at byte 0)\n", 1},
            // Leniently a copied "%" counts one byte in the failure's place.
            {{"decode", "-l", "--lenient", "-c", "gbk"}, "100%+%D6%D0\n%zz%FF\n%D6%D0\n", "100% 中\n%zz%FF\n中\n",
             "wendlet-cli: line 2: cannot convert decoded bytes FF: not valid gbk (at byte 3)\n", 1},
            // A code's two bytes each escaped or not, "+" for a trail byte,
            // a failing pair after a long run of plain bytes, Big5's last code.
            {{"decode", "-l", "-c", "big5"}, kBig5Codes,
             "q=一 一\n一x\n%A4+ok\n" + kPlainRun + "%A4%FF\n▓▓\n" + kPlainRunDecoded + "一\n",
             "wendlet-cli: line 3: cannot convert decoded bytes A4 20: not valid big5 (at byte 0)\n"
             "wendlet-cli: line 4: cannot convert decoded bytes A4 FF: not valid big5 (at byte 20)\n",
             1},
            {{"decode", "-l", "--rfc3986", "-c", "big5"}, kBig5Codes,
             "q=一+一\n一x\n%A4+ok\n" + kPlainRun + "%A4%FF\n▓▓\n" + kPlainRun + "一\n",
             "wendlet-cli: line 3: cannot convert decoded bytes A4 2B: not valid big5 (at byte 0)\n"
             "wendlet-cli: line 4: cannot convert decoded bytes A4 FF: not valid big5 (at byte 20)\n",
             1},
            // GBK's trail byte raw, and a single byte of three bytes of UTF-8, escaped and raw.
            {{"decode", "-l", "-c", "gbk"}, "%81@%80\n\x80\x81%40\n", "丂€\n€丂\n", "", 0},
        });
    }
}

}  // namespace
