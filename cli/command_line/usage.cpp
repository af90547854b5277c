/*
 * Defines the help, the version line and the pointer to the help as constants, with no logic
 * beyond joining strings. usage.h has to be included here: its extern declarations give the
 * constants external linkage, which a const at namespace scope would otherwise lack, and other
 * sources could not link to them. WENDLET_VERSION has to expand to a string literal, because it is
 * joined to its neighbours at compile time; a bare number would not compile. Each text ends with
 * its own line break, so whoever writes one adds none.
 */
#include "usage.h"

#include "charset.h"

namespace wendlet::cli {

// The text is in two raw literals around the charset names, which continue the line that ends in
// "from NAME to UTF-8". In a raw literal \n and \xHH stay as typed, a line break in the source is
// one in the output, and a closing parenthesis directly before a double quote would end the text
// early. Its "%" signs make it unfit as a printf format. The parser does not read this text, so a
// changed option has to be changed here too; a second option beginning with "--li" would make the
// prefix example wrong. Being joined at run time, it must not be read by another source's static
// initializer.
const std::string kUsage = std::string(R"(Usage: wendlet-cli [OPTIONS] encode|decode [FILE]...
  or:  wendlet-cli [OPTIONS] encode|decode --text=TEXT...
  or:  wendlet-cli [OPTIONS] recode --from=LIST --to=NAME [FILE]...

URL-encodes or URL-decodes FILE, or standard input when FILE is absent or "-",
byte for byte, and writes the result to standard output without adding a newline.
Several FILEs are read in order, as cat reads them, each a whole of its own: one
that fails goes out unchanged, its message names it, and the others go on.
Encoding turns a space into "+", keeps ASCII letters and digits, and turns every
other byte into "%" and two uppercase hexadecimal digits; decoding is the reverse.
When decoding fails, the input goes to standard output unchanged and standard
error names the malformed escape and its byte offset, after the file's name
(or "text N", or "standard input" among other inputs). Messages show control
bytes as \n, \r, \t or \xHH, C1 controls and the controls that reorder text as
\xHH or \u202E, and unusual file names quoted as a shell would read them.

Options:
  -l, --lines          convert each line on its own; the line breaks (LF, CRLF)
                       are copied as they are, a failing line passes unchanged,
                       and its message names the line and the offset within it;
                       each line goes out before the filter waits for more input
  -c, --charset NAME   the terminal side is UTF-8: encode converts the input from
                       UTF-8 to the code page NAME first, decode converts the
                       decoded bytes from NAME to UTF-8 )") + std::string(kCharsetNamesUsage) + R"(; text that does not
                       convert is an error and leaves standard output empty, or
                       with --lines is a failing line, as is UTF-8 that is not
                       well-formed (an overlong form, a surrogate, beyond
                       U+10FFFF); a NAME of other characters than ASCII
                       letters, digits and -_.: is unknown.
                       NAME may be a list, utf-8,gbk: each unit (a line with
                       --lines, else the input) takes the first charset that
                       converts all of it, so the order decides (GBK takes
                       almost any byte pair: put it after utf-8); encode drops
                       a byte order mark at the start of the input; decode and
                       recode pass over a charset whose text holds a character
                       of the private use areas (U+E000-U+F8FF, planes 15 and
                       16) where a later one converts the unit without, as
                       Windows maps Big5 text there when it reads it as GBK
      --text TEXT      convert TEXT instead of files or standard input, and
                       write it followed by a newline; may be repeated, and
                       each text goes on a line of its own
  -q, --quiet          no message for each failing line, file or text; one
                       line at the end counts them ("2 of 9 lines did not
                       decode"); the exit status stays the same
      --from=LIST      recode: decode each run of escapes, convert it from the
      --to=NAME        first charset of LIST that converts the unit's escapes,
                       escape every byte of it again in NAME; other bytes, "+"
                       among them, are copied as they are, but a raw byte
                       after a Big5 or GBK lead byte that makes a code with it
                       (%B9q for 電) is that code's trail; recode takes
                       --rfc3986 and --lenient as decode does, not --keep;
                       a character that NAME lacks fails the unit, and no
                       later charset of LIST is tried for it
      --stats          at the end, count on standard error the units of each
                       charset and those that went out unchanged
      --rfc3986        RFC 3986's dialect: encode keeps letters, digits and
                       -._~ and writes a space as %20; decode leaves + as +,
                       and an escape needs two hexadecimal digits
      --keep=CHARS     encode writes each printable ASCII punctuation mark of
                       CHARS as it is (--keep=/ for a path); not %, a space, a
                       letter or digit, or any other byte
      --lenient        decode and recode: a malformed escape is copied as it is
                       and the rest goes on; an escape needs two hexadecimal
                       digits, and plain decode streams as encode does
  -h, --help           show this help
      --version        show the program's name and version
  a long option may be shortened to any prefix that begins no other (--li)

Plain decode, and -c without --lines, read a file twice; from a pipe they hold
the input in the temporary folder (TMPDIR, or /tmp) until its end, so that a late
failure can still leave the output as it promises: that folder needs room for
the whole input, and where it is a tmpfs, that room is memory.

Exit status:
  0  everything converted
  1  a conversion failed, or a file could not be read, changed while it was
     read twice, or is standard output as well, or the input could not be
     held in a temporary file, or the result could not be written
  2  the command line is wrong, or the charset is unknown

A file read twice is held to what the first pass read, byte for byte; bytes
appended after a pass met its end are not read, so a log being written is
converted as it stood then. Standard output onto the input itself is refused.

Examples:
  printf 'a b&c' | wendlet-cli encode                 # a+b%26c
  printf '%s' '1+1%3D2' | wendlet-cli decode          # 1 1=2
  printf '中文' | wendlet-cli encode -c big5           # %A4%A4%A4%E5
  printf '%s' '%D6%D0%CE%C4' | wendlet-cli decode -c gbk   # 中文
  wendlet-cli decode --lines -c cp950 urls.txt > text.txt
  v=$(wendlet-cli encode --text 'a b&c')             # v is a+b%26c
  wendlet-cli decode -l -c utf-8,gbk --stats access.log > text.log
  wendlet-cli recode -l --from=utf-8,gbk --to=utf-8 access.log > utf8.log
  printf '%s' 'my file (1).txt' | wendlet-cli encode --rfc3986   # my%20file%20%281%29.txt
  printf '%s' 'a b/c' | wendlet-cli encode --rfc3986 --keep=/   # a%20b/c
  printf '%s' '100% sure %E4%B8%AD' | wendlet-cli decode --lenient   # 100% sure 中
  printf '%s' 'q=%B9q' | wendlet-cli recode --from=big5 --to=utf-8   # q=%E9%9B%BB
)";

// The build hands the version down from the project's one declaration of it.
const std::string_view kVersion = "wendlet-cli " WENDLET_VERSION "\n";

// A view of a literal, which lasts as long as the program and is set at compile time, so it can be
// read at any moment, even during static initialization, unlike kUsage. It is a line of its own,
// while the problems that the parser reports carry no line break at their end: whoever prints one
// has to end that line before this text follows.
const std::string_view kTryHelp = "Try 'wendlet-cli --help' for more information.\n";

}  // namespace wendlet::cli
