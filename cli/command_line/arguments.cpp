/*
 * Turns the argument strings into one result: filled-in options, a request for help or the
 * version, or a usage error. One pass stores each option in options_ as it is met and sets the
 * operands aside. The checks that depend on the mode wait until the pass is over, because the mode
 * is an operand and may follow the options it restricts. The helpers that handle an option share
 * one convention: an empty optional lets the walk go on, and a filled one is the final result.
 */
#include "arguments.h"

#include <string_view>
#include <variant>
#include <vector>

#include "dialect_options.h"
#include "long_options.h"

namespace wendlet::cli {
namespace {

// A name added here also needs its own branch in long_option(), whose last else takes whatever is
// left as --lines. It can also make a prefix ambiguous that used to select one option.
constexpr std::string_view kLongOptions[] = {"--charset", "--from",  "--help",  "--keep",  "--lenient", "--lines",
                                             "--quiet",   "--rfc3986", "--stats", "--text", "--to",      "--version"};

UsageError charset_name_missing(std::string_view option) {
    return {"option '" + std::string(option) + "' needs a charset name"};
}

// Walks the arguments once; options may stand before or after the operands.
class Parser {
public:
    explicit Parser(std::span<char* const> arguments) : arguments_(arguments) {}

    ParsedArguments parse() {
        bool options_ended = false;
        // The loop header advances nothing: next_ moves when an argument is read, here or in a
        // helper that takes the following argument as its value, so a value is not read again as
        // an option or operand.
        for (next_ = 0; next_ < arguments_.size();) {
            std::string_view argument = arguments_[next_++];
            // A lone "-" is an operand, since it names standard input. After "--" even "-l" is
            // one.
            if (options_ended || argument == "-" || !argument.starts_with('-')) {
                operands_.push_back(argument);
            } else if (argument == "--") {
                options_ended = true;
            } else if (auto stop = argument.starts_with("--") ? long_option(argument) : short_options(argument)) {
                // The first stop wins: "--help --bogus" asks for help, while "--bogus --help" is
                // an error. Neither needs a mode.
                return *stop;
            }
        }
        return operands();
    }

private:
    // Each returns what ends the parse early, or nothing.
    std::optional<ParsedArguments> long_option(std::string_view argument) {
        auto found = find_long_option(argument, kLongOptions);
        if (auto* unknown = std::get_if<UsageError>(&found)) return *unknown;
        std::string_view name = std::get<std::string_view>(found);
        // Only the first "=" separates, so "--text=a=b" gives "a=b". has_value keeps "--text=", an
        // empty text, apart from "--text", which takes the next argument.
        std::size_t equals = argument.find('=');
        bool has_value = equals != std::string_view::npos;
        std::string_view value = has_value ? argument.substr(equals + 1) : std::string_view{};
        if (name == "--charset" || name == "--from" || name == "--to")
            return has_value ? set_charset(name, value) : charset_from_next(name);
        if (name == "--text") return has_value ? add_text(value) : text_from_next();
        if (name == "--keep") return has_value ? keep(name, value) : keep_from_next(name);
        if (has_value) return UsageError{"option '" + std::string(name) + "' takes no value"};
        if (name == "--help") return HelpRequest{};
        if (name == "--version") return VersionRequest{};
        // Past this point name can only be one of the flags in kLongOptions; the final else stands
        // for --lines.
        if (name == "--quiet") options_.quiet = true;
        else if (name == "--stats") options_.stats = true;
        else if (name == "--rfc3986") options_.dialect.rfc3986 = true;
        else if (name == "--lenient") options_.dialect.lenient = true;
        else options_.by_line = true;
        return std::nullopt;
    }

    // Bundled short options: "-l", "-lc big5", "-cbig5".
    std::optional<ParsedArguments> short_options(std::string_view argument) {
        for (std::size_t at = 1; at < argument.size(); ++at) {
            switch (argument[at]) {
            case 'h':
                return HelpRequest{};
            case 'l':
                options_.by_line = true;
                break;
            case 'q':
                options_.quiet = true;
                break;
            case 'c':
                // The rest of the argument is the name, whatever its letters: "-lcbig5" sets
                // by_line and then the charset "big5", while "-cl" asks for a charset "l".
                if (at + 1 < argument.size()) return set_charset("-c", argument.substr(at + 1));
                return charset_from_next("-c");
            default:
                return UsageError{"unknown option '-" + std::string(1, argument[at]) + "'"};
            }
        }
        return std::nullopt;
    }

    std::optional<ParsedArguments> charset_from_next(std::string_view option) {
        if (next_ == arguments_.size()) return charset_name_missing(option);
        // The next argument is taken even when it looks like an option, so "-c -l" names the
        // charset "-l".
        return set_charset(option, arguments_[next_++]);
    }

    std::optional<ParsedArguments> set_charset(std::string_view option, std::string_view name) {
        // iconv reads an empty name as the locale's charset, which would bypass UTF-8.
        if (name.empty()) return charset_name_missing(option);
        // A repeated option replaces the earlier name, unlike --text and --keep, which add up.
        named_by(option) = std::string(name);
        return std::nullopt;
    }

    // Gives the field itself, so that set_charset() can assign through it. "-c" and "--charset"
    // share the last one.
    std::optional<std::string>& named_by(std::string_view option) {
        if (option == "--from") return options_.from;
        if (option == "--to") return options_.to;
        return options_.charset;
    }

    // recode names its charsets with --from and --to, the other modes with -c.
    std::optional<UsageError> charsets_misplaced() const {
        // Reads the mode, so operands() has to set it first; before that it would still be the
        // default, encode.
        if (options_.mode != Mode::recode) {
            if (options_.from || options_.to) return UsageError{"options '--from' and '--to' are for recode"};
            return std::nullopt;
        }
        if (options_.charset) return UsageError{"recode takes '--from' and '--to', not '--charset'"};
        if (!options_.from || !options_.to) return UsageError{"recode needs '--from=LIST' and '--to=NAME'"};
        return std::nullopt;
    }

    // The text may be empty, or begin with "-": it is taken as it stands.
    std::optional<ParsedArguments> text_from_next() {
        if (next_ == arguments_.size()) return UsageError{"option '--text' needs a text"};
        return add_text(arguments_[next_++]);
    }

    std::optional<ParsedArguments> add_text(std::string_view text) {
        options_.texts.emplace_back(text);
        return std::nullopt;
    }

    std::optional<ParsedArguments> keep_from_next(std::string_view option) {
        if (next_ == arguments_.size()) return UsageError{"option '" + std::string(option) + "' needs characters to keep"};
        return keep(option, arguments_[next_++]);
    }

    std::optional<ParsedArguments> keep(std::string_view option, std::string_view marks) {
        // The set is passed by reference and filled in place, so marks of several --keep options
        // gather in it.
        if (auto refused = add_kept_marks(option, marks, options_.dialect.kept)) return *refused;
        return std::nullopt;
    }

    ParsedArguments operands() {
        if (operands_.empty()) return UsageError{"no mode given: encode, decode or recode"};
        if (operands_[0] == "encode") options_.mode = Mode::encode;
        else if (operands_[0] == "decode") options_.mode = Mode::decode;
        else if (operands_[0] == "recode") options_.mode = Mode::recode;
        else return UsageError{"unknown mode '" + std::string(operands_[0]) + "'"};
        if (auto conflict = dialect_conflict(options_.mode, options_.dialect)) return *conflict;
        // The first operand was the mode; the others are copied as file names, in order.
        options_.files.assign(operands_.begin() + 1, operands_.end());
        if (!options_.texts.empty() && !options_.files.empty()) {
            return UsageError{"option '--text' takes no FILE, but '" + options_.files.front() + "' is given"};
        }
        if (auto misplaced = charsets_misplaced()) return *misplaced;
        return options_;
    }

    std::span<char* const> arguments_;
    std::size_t next_ = 0;
    std::vector<std::string_view> operands_;
    Options options_;
};

}  // namespace

ParsedArguments parse_arguments(std::span<char* const> arguments) { return Parser(arguments).parse(); }

}  // namespace wendlet::cli
