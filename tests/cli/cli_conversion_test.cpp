// The filter's conversions through the real binary: standard output byte for
// byte, the exact message on standard error, and the exit status.
#include <gtest/gtest.h>

#include <string>

#include "cli_cases.h"
#include "cli_process.h"
#include "cli_system.h"

using namespace std::string_literals;

namespace {

TEST(CliConversion, WholeInputAddsNoNewline) {
    expect_runs({
        {{"encode"}, "a b&c", "a+b%26c", "", 0},
        {{"encode"}, "", "", "", 0},
        {{"encode"}, "line\n", "line%0A", "", 0},
        {{"encode"}, "a\0b"s, "a%00b", "", 0},
        {{"encode", "-"}, "x y", "x+y", "", 0},
        {{"decode"}, "a+b%26c", "a b&c", "", 0},
        {{"decode"}, "%41%42%43\n", "ABC\n", "", 0},
        {{"decode"}, "%00", "\0"s, "", 0},
        {{"decode", "-"}, "1+1%3D2", "1 1=2", "", 0},
    });
}

TEST(CliConversion, DecodeFailurePassesInputUnchanged) {
    expect_runs({
        {{"decode"}, "100%", "100%", "wendlet-cli: malformed escape '%' (at byte 3)\n", 1},
        {{"decode"}, "A%41%zz", "A%41%zz", "wendlet-cli: malformed escape '%zz' (at byte 4)\n", 1},
        // The zero byte of the number text stands escaped, as any control byte does.
        {{"decode"}, "ab%\0"s, "ab%\0"s, "wendlet-cli: malformed escape '%\\x00' (at byte 2)\n", 1},
        // Long enough for the first pass's quick look at the escapes, 64 bytes
        // at a time, which once took bytes 0x10 to 0x19 for digits.
        {{"decode"}, "%4\x18" + std::string(200, 'b'), "%4\x18" + std::string(200, 'b'),
         "wendlet-cli: malformed escape '%4\\x18' (at byte 0)\n", 1},
    });
}

// An escape cut short by the end of the text, or of a line, or by a zero byte.
TEST(CliConversion, EscapeEndingEarly) {
    expect_runs({
        {{"decode"}, "a%4", "a\x04", "", 0},
        {{"decode", "-l"}, "%4\r\n%4", "\x04\r\n\x04", "", 0},
        {{"decode"}, "%4\0x"s, "\x04x", "", 0},
        {{"decode"}, "%\0x"s, "%\0x"s, "wendlet-cli: malformed escape '%\\x00x' (at byte 0)\n", 1},
        {{"decode"}, "a%", "a%", "wendlet-cli: malformed escape '%' (at byte 1)\n", 1},
        {{"decode", "-l"}, "%\n", "%\n", "wendlet-cli: line 1: malformed escape '%' (at byte 0)\n", 1},
    });
}

// Bytes of the input that would break the message's line or drive the
// terminal stand escaped in it; the output keeps them as they are.
TEST(CliConversion, ControlBytesInAMessageAreEscaped) {
    expect_runs({
        {{"decode"}, "x%\033[31mRED\n", "x%\033[31mRED\n",
         "wendlet-cli: malformed escape '%\\x1B[' (at byte 1)\n", 1},
        {{"decode"}, "x%\n\n", "x%\n\n", "wendlet-cli: malformed escape '%\\n\\n' (at byte 1)\n", 1},
        {{"decode"}, "%\r\t", "%\r\t", "wendlet-cli: malformed escape '%\\r\\t' (at byte 0)\n", 1},
        {{"decode"}, "%\x7F\x01", "%\x7F\x01", "wendlet-cli: malformed escape '%\\x7F\\x01' (at byte 0)\n", 1},
    });
}

// The escape stands as it is in the input, but a character that its end
// cuts, and bytes of no UTF-8 character, stand in hex, never in part.
TEST(CliConversion, EscapeIsShownWithWholeCharactersOnly) {
    expect_runs({
        {{"decode"}, "100%中", "100%中", "wendlet-cli: malformed escape '%\\xE4\\xB8' (at byte 3)\n", 1},
        {{"decode"}, "%😀", "%😀", "wendlet-cli: malformed escape '%\\xF0\\x9F' (at byte 0)\n", 1},
        {{"decode"}, "%a中", "%a中", "wendlet-cli: malformed escape '%a\\xE4' (at byte 0)\n", 1},
        {{"decode"}, "x%é", "x%é", "wendlet-cli: malformed escape '%é' (at byte 1)\n", 1},
        {{"decode"}, "%\xA4\xA4", "%\xA4\xA4", "wendlet-cli: malformed escape '%\\xA4\\xA4' (at byte 0)\n", 1},
        // A whole character that is a control stands escaped as in every message.
        {{"decode"}, "%\xC2\x85", "%\xC2\x85", "wendlet-cli: malformed escape '%\\u0085' (at byte 0)\n", 1},
        {{"decode", "-l"}, "%41\n% o\n", "A\n% o\n", "wendlet-cli: line 2: malformed escape '% o' (at byte 0)\n", 1},
    });
}

// Through the program as it ships: its standard streams neither stop at a
// Ctrl+Z nor turn LF into CRLF or back, in either direction.
TEST(CliConversion, StandardStreamsPassEveryByte) {
    expect_program_runs({
        {{"decode", "-l"}, "a\r\n%1A\x1A\r\n%zz\n", "a\r\n\x1A\x1A\r\n%zz\n",
         "wendlet-cli: line 3: malformed escape '%zz' (at byte 0)\n", 1},
        {{"encode"}, "\x1A\r\n", "%1A%0D%0A", "", 0},
    });
}

TEST(CliConversion, LinesKeepTheirBreaks) {
    expect_runs({
        {{"encode", "-l"}, "a b\nc&d\r\ne", "a+b\nc%26d\r\ne", "", 0},
        {{"encode", "--lines"}, "\n\r\n\n", "\n\r\n\n", "", 0},
        // Only a CR right before a LF belongs to the break.
        {{"encode", "-l"}, "a\rb\r\n\r", "a%0Db\r\n%0D", "", 0},
        {{"decode", "--lines"}, "a+b\r\n%41\n", "a b\r\nA\n", "", 0},
    });
}

TEST(CliConversion, FailingLinePassesUnchangedAndIsNamed) {
    expect_runs({
        {{"decode", "-l"}, "a+b\r\n%zz\nc%41", "a b\r\n%zz\ncA",
         "wendlet-cli: line 2: malformed escape '%zz' (at byte 0)\n", 1},
        // The offset counts from the start of the failing line.
        {{"decode", "-l"}, "ok\r\nab%G\r\n%4\n1%", "ok\r\nab%G\r\n\x04\n1%",
         "wendlet-cli: line 2: malformed escape '%G' (at byte 2)\n"
         "wendlet-cli: line 4: malformed escape '%' (at byte 1)\n",
         1},
    });
}

TEST(CliConversion, CharsetOnTheFarSideOfUtf8) {
    expect_runs({
        {{"encode", "-c", "big5"}, "中文", "%A4%A4%A4%E5", "", 0},
        {{"encode", "-c", "gbk"}, "中文", "%D6%D0%CE%C4", "", 0},
        {{"encode", "--charset", "cp950"}, "中文 a", "%A4%A4%A4%E5+a", "", 0},
        {{"encode", "--charset=cp936"}, "中文", "%D6%D0%CE%C4", "", 0},
        {{"encode", "-c", "CP936"}, "中文", "%D6%D0%CE%C4", "", 0},
        // A question mark of the text is no character that failed to convert.
        {{"encode", "-c", "big5"}, "a?", "a%3F", "", 0},
        {{"encode", "-c", "cp1252"}, "é", "%E9", "", 0},
        {{"-cutf-8", "encode"}, "中文", "%E4%B8%AD%E6%96%87", "", 0},
        {{"decode", "-c", "big5"}, "%A4%A4%A4%E5", "中文", "", 0},
        {{"decode", "-c", "gbk"}, "%D6%D0%CE%C4+a", "中文 a", "", 0},
        {{"encode", "-lc", "big5"}, "中\r\n文\n", "%A4%A4\r\n%A4%E5\n", "", 0},
        {{"decode", "-l", "-c", "gbk"}, "%D6%D0\n%zz\n%CE%C4", "中\n%zz\n文",
         "wendlet-cli: line 2: malformed escape '%zz' (at byte 0)\n", 1},
        // A decoding failure leaves the input as it is, unconverted.
        {{"decode", "-c", "big5"}, "%A4%A4%", "%A4%A4%", "wendlet-cli: malformed escape '%' (at byte 6)\n", 1},
    });
}

TEST(CliConversion, UnconvertibleTextLeavesOutputEmpty) {
    expect_runs({
        {{"encode", "-c", "big5"}, "ab😀", "",
         "wendlet-cli: cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5 (at byte 2)\n", 1},
        {{"encode", "-c", "big5"}, "a\u0085", "", "wendlet-cli: cannot convert U+0085 (bytes C2 85) to big5 (at byte 1)\n", 1},
        // Nothing becomes a character that merely looks like it.
        {{"encode", "-c", "cp1252"}, "Ā", "", "wendlet-cli: cannot convert U+0100 \"Ā\" (bytes C4 80) to cp1252 (at byte 0)\n", 1},
        {{"encode", "-c", "gbk"}, "a¥", "", "wendlet-cli: cannot convert U+00A5 \"¥\" (bytes C2 A5) to gbk (at byte 1)\n", 1},
        {{"encode", "-c", "gbk"}, "中\xFFz", "", "wendlet-cli: cannot convert bytes FF: not valid UTF-8 (at byte 3)\n", 1},
        {{"encode", "-c", "utf-8"}, "ab\xED\xA0\x80", "", "wendlet-cli: cannot convert bytes ED A0 80: not valid UTF-8 (at byte 2)\n", 1},
        // A character cut off at the end.
        {{"encode", "-c", "big5"}, "中\xE6\x96", "", "wendlet-cli: cannot convert bytes E6 96: not valid UTF-8 (at byte 3)\n", 1},
        // The offset names the escape in the input that the bad byte came from.
        {{"decode", "-c", "big5"}, "%41+%FF", "", "wendlet-cli: cannot convert decoded bytes FF: not valid big5 (at byte 4)\n", 1},
        {{"decode", "-c", "utf-8"}, "a%C3(", "", "wendlet-cli: cannot convert decoded bytes C3 28: not valid utf-8 (at byte 1)\n", 1},
    });
}

// Line by line, a line that does not convert is handled as one that fails to
// decode: it goes out unchanged, named with the offset within it, and the
// other lines are still converted.
TEST(CliConversion, UnconvertibleLinePassesUnchangedAndIsNamed) {
    const std::string emoji = "cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5";
    expect_runs({
        {{"encode", "-l", "-c", "big5"}, "ok\nx😀\n中", "ok\nx😀\n%A4%A4", "wendlet-cli: line 2: " + emoji + " (at byte 1)\n", 1},
        {{"encode", "--lines", "--charset=big5"}, "😀\r\n中\r\nab😀\r\n", "😀\r\n%A4%A4\r\nab😀\r\n",
         "wendlet-cli: line 1: " + emoji + " (at byte 0)\n"
         "wendlet-cli: line 3: " + emoji + " (at byte 2)\n",
         1},
        // A character cut off by the line's end, and bytes that are no UTF-8.
        {{"encode", "-lc", "gbk"}, "中\xE6\x96\n\xFFz\n文", "中\xE6\x96\n\xFFz\n%CE%C4",
         "wendlet-cli: line 1: cannot convert bytes E6 96: not valid UTF-8 (at byte 3)\n"
         "wendlet-cli: line 2: cannot convert bytes FF: not valid UTF-8 (at byte 0)\n",
         1},
        {{"decode", "-l", "-c", "big5"}, "%A4%A4\r\n%A4%FF\r\n%A4%E5", "中\r\n%A4%FF\r\n文",
         "wendlet-cli: line 2: cannot convert decoded bytes A4 FF: not valid big5 (at byte 0)\n", 1},
        // Both kinds of failure, each on its own line, in input order.
        {{"decode", "-lc", "gbk"}, "%zz\na+%FF\n%D6%D0+b", "%zz\na+%FF\n中 b",
         "wendlet-cli: line 1: malformed escape '%zz' (at byte 0)\n"
         "wendlet-cli: line 2: cannot convert decoded bytes FF: not valid gbk (at byte 2)\n",
         1},
        // A last line without its break.
        {{"decode", "-lc", "utf-8"}, "%C3%A9\na%C3(", "é\na%C3(",
         "wendlet-cli: line 2: cannot convert decoded bytes C3 28: not valid utf-8 (at byte 1)\n", 1},
    });
}

// UTF-8 on either side is held to one set of rules, whatever the charset
// and whatever the system's conversion would let through: no overlong form,
// no surrogate, nothing above U+10FFFF.
TEST(CliConversion, MalformedUtf8FailsAlikeForEveryCharset) {
    const std::string kUtf8Names[] = {"utf-8", "UTF8", "utf8", "Utf-8", "cp65001", "CP65001"};
    for (const std::string& name : kUtf8Names) {
        expect_runs({
            // The last character, the last before the surrogates, the first after them.
            {{"encode", "-c", name}, "a\xF4\x8F\xBF\xBF\xED\x9F\xBF\xEE\x80\x80", "a%F4%8F%BF%BF%ED%9F%BF%EE%80%80", "", 0},
            {{"decode", "-c", name}, "a%F4%8F%BF%BF%ED%9F%BF%EE%80%80", "a\xF4\x8F\xBF\xBF\xED\x9F\xBF\xEE\x80\x80", "", 0},
            {{"encode", "-c", name}, "\xF4\x90\x80\x80", "", "wendlet-cli: cannot convert bytes F4 90 80 80: not valid UTF-8 (at byte 0)\n", 1},
            {{"decode", "-c", name}, "a+%F4%90%80%80", "",
             "wendlet-cli: cannot convert decoded bytes F4 90 80 80: not valid " + name + " (at byte 2)\n", 1},
        });
    }
    const std::string kNotUtf8 = ": not valid UTF-8 (at byte 1)\n";
    for (const std::string name : {"utf-8", "big5", "gbk", "cp1252"}) {
        expect_runs({
            // No first byte of a character, then what would follow it.
            {{"encode", "-c", name}, "a\xF8\x88\x80\x80\x80", "", "wendlet-cli: cannot convert bytes F8" + kNotUtf8, 1},
            {{"encode", "-c", name}, "a\xC0\xAF", "", "wendlet-cli: cannot convert bytes C0" + kNotUtf8, 1},
            // Overlong forms, a surrogate and beyond U+10FFFF: the whole form.
            {{"encode", "-c", name}, "a\xE0\x80\xAF", "", "wendlet-cli: cannot convert bytes E0 80 AF" + kNotUtf8, 1},
            {{"encode", "-c", name}, "a\xF0\x8F\xBF\xBF", "", "wendlet-cli: cannot convert bytes F0 8F BF BF" + kNotUtf8, 1},
            {{"encode", "-c", name}, "a\xED\xBF\xBF", "", "wendlet-cli: cannot convert bytes ED BF BF" + kNotUtf8, 1},
            {{"encode", "-c", name}, "a\xF7\xBF\xBF\xBF", "", "wendlet-cli: cannot convert bytes F7" + kNotUtf8, 1},
            // Cut short by a byte that cannot follow, which is named too.
            {{"encode", "-c", name}, "a\xE4\xB8z", "", "wendlet-cli: cannot convert bytes E4 B8 7A" + kNotUtf8, 1},
        });
    }
    expect_runs({
        {{"decode", "-c", "utf-8"}, "%C0%80", "", "wendlet-cli: cannot convert decoded bytes C0: not valid utf-8 (at byte 0)\n", 1},
        {{"decode", "-c", "utf-8"}, "ab%ED%A0%80", "", "wendlet-cli: cannot convert decoded bytes ED A0 80: not valid utf-8 (at byte 2)\n", 1},
        {{"decode", "-c", "utf-8"}, "a%E6%96", "", "wendlet-cli: cannot convert decoded bytes E6 96: not valid utf-8 (at byte 1)\n", 1},
    });
}

// Both kinds of failure stand in one text: the first one is reported.
TEST(CliConversion, FirstFailureOfEitherKindIsReported) {
    expect_runs({
        {{"encode", "-c", "big5"}, "a😀\xFF", "",
         "wendlet-cli: cannot convert U+1F600 \"😀\" (bytes F0 9F 98 80) to big5 (at byte 1)\n", 1},
        {{"encode", "-c", "big5"}, "a\xFF😀", "", "wendlet-cli: cannot convert bytes FF: not valid UTF-8 (at byte 1)\n", 1},
    });
}

// Names are of ASCII letters, digits and "-_.:". iconv would read what follows
// "//" as leave to replace or drop what does not convert, and drop other
// characters silently ("big5/ /TRANSLIT" as "big5//TRANSLIT").
TEST(CliConversion, CharsetNameOfOtherCharactersIsUnknown) {
    const std::pair<std::string, std::string> names[] = {
        {"big5//TRANSLIT", "big5//TRANSLIT"},
        {"utf-8//IGNORE", "utf-8//IGNORE"},
        {"cp950//TRANSLIT//IGNORE", "cp950//TRANSLIT//IGNORE"},
        {"utf-8//", "utf-8//"},
        {"big5/ /TRANSLIT", "big5/ /TRANSLIT"},
        {"big5/", "big5/"},
        {"/", "/"},
        {" ", " "},
        {" big5", " big5"},
        {"gbk!", "gbk!"},
        {"\x1B", "\\x1B"},
        {"utf\t8", "utf\\t8"},
        {"ISO-10646/UTF8/", "ISO-10646/UTF8/"},
        {"b\xC3\xA9g5", "b\xC3\xA9g5"},
    };
    for (const char* mode : {"encode", "decode"}) {
        for (const auto& [name, shown] : names) {
            SCOPED_TRACE(std::string(mode) + " " + shown);
            CliRun run = run_bytes({mode, "-c", name}, "\xC3\xA9");
            EXPECT_EQ(run.err, "wendlet-cli: unknown charset '" + shown + "' (" + kKnownCharsetsHint + ")\n");
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.status, 2);
        }
    }
}

// Big5 and GBK convert by tables of their own; their edges give what the
// system's conversion gives.
TEST(CliConversion, DoubleByteCodePagesAtTheirEdges) {
    expect_runs({
        // Codes that Big5's variants give otherwise: the euro sign, and the
        // last of the extensions for drawing boxes; both names alike.
        {{"decode", "-c", "big5"}, "a%A3%E1%F9%FE", "a€▓", "", 0},
        {{"decode", "-c", "cp950"}, "a%A3%E1%F9%FE", "a€▓", "", 0},
        {{"encode", "-c", "big5"}, "a€▓", "a%A3%E1%F9%FE", "", 0},
        {{"encode", "-c", "cp950"}, "€▓", "%A3%E1%F9%FE", "", 0},
        {{"decode", "-c", "gbk"}, "%80%81%40", "€丂", "", 0},
        {{"encode", "-c", "cp936"}, "€丂", "%80%81%40", "", 0},
        // A lead byte with a byte that is no trail, even an ASCII one.
        {{"decode", "-c", "big5"}, "ab%A4%20", "", "wendlet-cli: cannot convert decoded bytes A4 20: not valid big5 (at byte 2)\n", 1},
        {{"decode", "-c", "gbk"}, "%D6%D0%81%7F", "", "wendlet-cli: cannot convert decoded bytes 81 7F: not valid gbk (at byte 6)\n", 1},
        {{"decode", "-c", "gbk"}, "%D6%D0%FF", "", "wendlet-cli: cannot convert decoded bytes FF: not valid gbk (at byte 6)\n", 1},
        // A lead byte that ends the text, and one that ends a line.
        {{"decode", "-c", "gbk"}, "%D6%D0%81", "", "wendlet-cli: cannot convert decoded bytes 81: not valid gbk (at byte 6)\n", 1},
        {{"decode", "-lc", "big5"}, "%A4\n%A4%A4", "%A4\n中", "wendlet-cli: line 1: cannot convert decoded bytes A4: not valid big5 (at byte 0)\n", 1},
        // A character of the Basic Multilingual Plane that neither has.
        {{"encode", "-c", "gbk"}, "x가", "", "wendlet-cli: cannot convert U+AC00 \"가\" (bytes EA B0 80) to gbk (at byte 1)\n", 1},
        {{"encode", "-c", "cp950"}, "中가", "", "wendlet-cli: cannot convert U+AC00 \"가\" (bytes EA B0 80) to cp950 (at byte 3)\n", 1},
    });
}

}  // namespace
