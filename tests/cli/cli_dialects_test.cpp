// The dialects through the real binary: --rfc3986, --keep and --lenient,
// alone and with --lines, -c and files, and the command lines they refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli_cases.h"
#include "cli_process.h"
#include "cli_system.h"

using namespace std::string_literals;

namespace {

// Runs command lines against wendlet-cli and compares the exact output, messages and exit status,
// mostly from tables whose rows give arguments, standard input and those three results. Status 0
// means converted, 1 that some input did not convert, 2 that the command line was refused with no
// output. A strict run sends input with a malformed escape out unchanged, or with -l just the
// failing lines, while a charset failure of a whole input leaves the output empty.
const std::string kTryHelp = "Try 'wendlet-cli --help' for more information.\n";

// Where the form dialect and RFC 3986 part, each side by side.
TEST(CliDialects, Rfc3986AgainstTheFormDialect) {
    // The log line shows why the dialect matters in decoding: the form dialect turns the "+" of
    // "+0000" into a space and loses the sign, while RFC 3986 passes it through.
    expect_runs({
        {{"encode"}, "my file (1).txt", "my+file+%281%29%2Etxt", "", 0},
        {{"encode", "--rfc3986"}, "my file (1).txt", "my%20file%20%281%29.txt", "", 0},
        {{"encode", "--rfc3986"}, "-._~+*", "-._~%2B%2A", "", 0},
        {{"decode"}, "a+b", "a b", "", 0},
        {{"decode", "--rfc3986"}, "a+b%20c", "a+b c", "", 0},
        {{"decode", "-l"}, "[18/Dec/2026:00:00:01 +0000]\n", "[18/Dec/2026:00:00:01  0000]\n", "", 0},
        {{"decode", "-l", "--rfc3986"}, "[18/Dec/2026:00:00:01 +0000]\n", "[18/Dec/2026:00:00:01 +0000]\n", "", 0},
        {{"encode", "--rfc3986", "-c", "big5"}, "中 文", "%A4%A4%20%A4%E5", "", 0},
        {{"decode", "--rfc3986", "-lc", "gbk"}, "%D6%D0+\n%CE%C4\n", "中+\n文\n", "", 0},
        {{"encode", "--rfc3986", "--lines"}, "a b\r\nc~d\n", "a%20b\r\nc~d\n", "", 0},
    });
}

// Two digits or nothing: a short escape at the end of the text or a line, or
// before a zero byte, fails where the form dialect decodes it.
TEST(CliDialects, Rfc3986WantsTwoDigits) {
    // In the form dialect a lone digit gives its own value, so "%4" becomes byte 04, and a zero
    // byte after it is swallowed. The s suffix keeps that zero byte in the literal, which would
    // otherwise end there as a C string.
    expect_runs({
        {{"decode"}, "ab%4", "ab\x04", "", 0},
        {{"decode", "--rfc3986"}, "ab%4", "ab%4", "wendlet-cli: malformed escape '%4' (at byte 2)\n", 1},
        {{"decode"}, "%4\0x"s, "\x04x", "", 0},
        {{"decode", "--rfc3986"}, "%4\0x"s, "%4\0x"s, "wendlet-cli: malformed escape '%4\\x00' (at byte 0)\n", 1},
        {{"decode", "--rfc3986", "-l"}, "%41\n%4\r\n%4", "A\n%4\r\n%4",
         "wendlet-cli: line 2: malformed escape '%4' (at byte 0)\n"
         "wendlet-cli: line 3: malformed escape '%4' (at byte 0)\n", 1},
        {{"decode", "--rfc3986"}, "%zz", "%zz", "wendlet-cli: malformed escape '%zz' (at byte 0)\n", 1},
    });
}

TEST(CliDialects, KeptMarksInEitherDialect) {
    expect_runs({
        {{"encode", "--rfc3986", "--keep=/"}, "/a dir/my file.txt", "/a%20dir/my%20file.txt", "", 0},
        {{"encode", "--keep=/"}, "/a dir/my file.txt", "/a+dir/my+file%2Etxt", "", 0},
        {{"encode", "--keep", "=&"}, "q=a b&r=1%", "q=a+b&r=1%25", "", 0},
        {{"encode", "--kee=!\"#$"}, "!\"#$&", "!\"#$%26", "", 0},
        {{"encode", "--keep=/", "--keep=:"}, "http://x/", "http://x/", "", 0},
        {{"encode", "--keep=/", "-lc", "big5"}, "中/文\n/\n", "%A4%A4/%A4%E5\n/\n", "", 0},
        {{"encode", "--keep="}, "a/b", "a%2Fb", "", 0},
        // Decoding reads a kept mark as itself in any case.
        {{"decode", "--keep=/"}, "a/b+c", "a/b c", "", 0},
    });
}

TEST(CliDialects, KeepRefusesWhatCannotBeKept) {
    auto refused = [](const std::string& shown, const std::string& why) {
        return "wendlet-cli: option '--keep' cannot keep '" + shown + "': " + why + "\n" + kTryHelp;
    };
    const std::string punctuation_only = "only printable ASCII punctuation can be kept";
    // The message names the first character that cannot be kept, not the whole value: "/%" reports
    // "%", and "/中" reports the full character rather than its first byte. In "\xE4/" the "/"
    // cannot continue the sequence, so the byte E4 is named alone. Control bytes and U+202E, which
    // would reorder the text on a terminal, appear escaped.
    expect_runs({
        {{"encode", "--keep=/%"}, "a", "", refused("%", "a kept '%' would make the output impossible to decode"), 2},
        {{"encode", "--keep= "}, "a", "", refused(" ", "a space is encoded by the dialect"), 2},
        {{"encode", "--rfc3986", "--keep=/a"}, "a", "", refused("a", "letters and digits are always kept"), 2},
        {{"encode", "--keep=Z"}, "a", "", refused("Z", "letters and digits are always kept"), 2},
        {{"encode", "--keep=0"}, "a", "", refused("0", "letters and digits are always kept"), 2},
        {{"encode", "--keep=\t"}, "a", "", refused("\\t", punctuation_only), 2},
        {{"encode", "--keep=\x7F"}, "a", "", refused("\\x7F", punctuation_only), 2},
        {{"encode", "--keep=\x01"}, "a", "", refused("\\x01", punctuation_only), 2},
        {{"encode", "--keep=/中"}, "a", "", refused("中", punctuation_only), 2},
        {{"encode", "--keep=\u202E"}, "a", "", refused("\\u202E", punctuation_only), 2},
        {{"encode", "--keep=\xE4/"}, "a", "", refused("\\xE4", punctuation_only), 2},
        {{"encode", "--keep"}, "a", "", "wendlet-cli: option '--keep' needs characters to keep\n" + kTryHelp, 2},
    });
}

TEST(CliDialects, LenientDecodingCopiesMalformedEscapes) {
    // Only the "%" is passed over before scanning goes on, so "%%41" gives "%A": the first "%" is
    // copied and "%41" still decodes. A short "%4" is copied even in the form dialect, which
    // without --lenient makes it byte 04. Offsets count the encoded input: in "a%zz%FF" the bad
    // byte's escape starts at 4.
    expect_runs({
        {{"decode", "--lenient"}, "/s?q=50% off", "/s?q=50% off", "", 0},
        {{"decode", "--lenient", "-l"}, "100% sure %E4%B8%AD\n%41\n", "100% sure 中\nA\n", "", 0},
        {{"decode", "--lenient"}, "a+b%2B%4", "a b+%4", "", 0},
        {{"decode", "--lenient", "--rfc3986"}, "a+b%2B%4", "a+b+%4", "", 0},
        {{"decode", "--lenient"}, "%%41%4\0%\n"s, "%A%4\0%\n"s, "", 0},
        {{"decode", "--lenient", "-l"}, "%4\n%\r\n%zz", "%4\n%\r\n%zz", "", 0},
        {{"decode", "--lenient", "-c", "big5"}, "%A4%A4 50%", "中 50%", "", 0},
        // A charset failure keeps its rules; a copied "%" counts one byte.
        {{"decode", "--lenient", "-c", "utf-8"}, "a%zz%FF", "",
         "wendlet-cli: cannot convert decoded bytes FF: not valid utf-8 (at byte 4)\n", 1},
        {{"decode", "--lenient", "-lc", "utf-8"}, "%%E4%B8%AD\n%4%FF\n", "%中\n%4%FF\n",
         "wendlet-cli: line 2: cannot convert decoded bytes FF: not valid utf-8 (at byte 2)\n", 1},
    });
}

TEST(CliDialects, LenientIsNoOptionOfEncoding) {
    // The second row puts the option before the command, so the check cannot be made until the
    // command is known.
    expect_runs({
        {{"encode", "--lenient"}, "a", "", "wendlet-cli: option '--lenient' applies to decode and recode only\n" + kTryHelp, 2},
        {{"--lenient", "-l", "encode"}, "a", "", "wendlet-cli: option '--lenient' applies to decode and recode only\n" + kTryHelp, 2},
        {{"decode", "--lenient=yes"}, "a", "", "wendlet-cli: option '--lenient' takes no value\n" + kTryHelp, 2},
        {{"decode", "--rfc3986=1"}, "a", "", "wendlet-cli: option '--rfc3986' takes no value\n" + kTryHelp, 2},
        // "--l" began only "--lines" before "--lenient" came; "--le" and "--r" are enough.
        {{"decode", "--l"}, "a", "",
         "wendlet-cli: option '--l' is ambiguous; possibilities: '--lenient' '--lines'\n" + kTryHelp, 2},
        {{"decode", "--le", "--r"}, "a+%4", "a+%4", "", 0},
    });
}

// The options on a named file, which takes the file's ways through the filter.
TEST(CliDialects, NamedFiles) {
    std::filesystem::path folder = make_temporary_folder("wendlet-cli-dialects");
    std::string path = (folder / "urls.txt").string();
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // program opens it; binary mode keeps the line feeds as written.
    std::ofstream(path, std::ios::binary) << "a+b%41\n50% off %E4%B8%AD\n";
    CliRun strict = run_bytes({"decode", "--rfc3986", "-l", path}, "");
    CliRun lenient = run_bytes({"decode", "--lenient", path}, "");
    CliRun kept = run_bytes({"encode", "--keep=%+"}, "");
    std::filesystem::remove_all(folder);
    // The failing line goes out raw as a whole, so even its valid "%E4%B8%AD" stays encoded.
    EXPECT_EQ(strict.out, "a+bA\n50% off %E4%B8%AD\n");
    // After the file's name, which each system quotes in its own way.
    EXPECT_TRUE(strict.err.ends_with("': line 2: malformed escape '% o' (at byte 2)\n")) << strict.err;
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(lenient.out, "a bA\n50% off 中\n");
    EXPECT_EQ(lenient.status, 0);
    EXPECT_EQ(kept.status, 2);
}

}  // namespace
