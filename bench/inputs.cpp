#include "inputs.h"

#include <iconv.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace bench {
namespace {

// std::mt19937 is fully specified, unlike the standard distributions, so a
// plain modulo of its output keeps the texts identical across libraries.
class Stream {
public:
    explicit Stream(unsigned seed) : engine_(seed) {}
    std::size_t below(std::size_t bound) { return engine_() % bound; }

private:
    std::mt19937 engine_;
};

constexpr std::string_view kWords[] = {
    "the",   "of",     "and",   "to",     "in",     "is",    "that",   "it",     "was",   "for",
    "on",    "are",    "with",  "as",     "his",    "they",  "be",     "at",     "one",   "have",
    "this",  "from",   "or",    "had",    "by",     "word",  "but",    "what",   "some",  "we",
    "can",   "out",    "other", "were",   "all",    "there", "when",   "up",     "use",   "your",
    "how",   "said",   "each",  "she",    "which",  "do",    "their",  "time",   "if",    "will",
    "way",   "about",  "many",  "then",   "them",   "write", "would",  "like",   "so",    "these",
    "her",   "long",   "make",  "thing",  "see",    "him",   "two",    "has",    "look",  "more",
    "day",   "could",  "go",    "come",   "did",    "number", "sound", "no",     "most",  "people",
    "my",    "over",   "know",  "water",  "than",   "call",  "first",  "who",    "may",   "down",
    "side",  "been",   "now",   "find",   "head",   "stand", "own",    "page",   "should", "country",
    "found", "answer", "school", "grow",  "study",  "still", "learn",  "plant",  "cover", "food",
    "sun",   "four",   "between", "state", "keep",  "eye",   "never",  "last",   "let",   "thought",
    "city",  "tree",   "cross", "farm",   "hard",   "start", "might",  "story",  "saw",   "far",
    "sea",   "draw",   "left",  "late",   "run",    "while", "press",  "close",  "night", "real",
};

// Characters frequent in running text, in the script of each code page.
constexpr std::string_view kTraditional =
    "的一是不了人我在有他這中大來上國個到說們為子和你地出道也時年得就那要下以生會自著去之過家學對可她裡後"
    "小麼心多天而能好都然沒日於起還發成事只作當想看文無開手十用主行方又如前所本見經頭面公同三已老從動兩長"
    "知民樣現分將外但身些與高意進把法此實回二理美點月明其種聲全工己話兒者向情部正名定女問力機給等幾很業最"
    "間新什打便位因重被走電四第門相次東政海口使教西再平真聽世氣信北少關並內加化由卻代軍產入先山五太水萬市"
    "眼體別處總才場師書比住員九笑性通目華報立馬命張活難神數件安表原車白應路期叫死常提感金何更反合放做系計";
constexpr std::string_view kSimplified =
    "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后"
    "小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长"
    "知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部正名定女问力机给等几很业最"
    "间新什打便位因重被走电四第门相次东政海口使教西再平真听世气信北少关并内加化由却代军产入先山五太水万市"
    "眼体别处总才场师书比住员九笑性通目华报立马命张活难神数件安表原车白应路期叫死常提感金何更反合放做系计";

// Splits a UTF-8 text of three-byte characters into its characters.
std::vector<std::string_view> characters(std::string_view utf8) {
    std::vector<std::string_view> result;
    for (std::size_t at = 0; at + 3 <= utf8.size(); at += 3) result.push_back(utf8.substr(at, 3));
    return result;
}

// Sentences of random picks from the characters, with full-width commas
// and full stops, and a line break after a few sentences; in UTF-8.
std::string cjk_utf8(std::string_view alphabet, std::size_t characters_wanted, unsigned seed) {
    const auto pool = characters(alphabet);
    Stream stream(seed);
    std::string text;
    text.reserve(characters_wanted * 3 + 16);
    std::size_t written = 0;
    while (written < characters_wanted) {
        std::size_t length = 8 + stream.below(24);
        for (std::size_t k = 0; k < length; ++k, ++written) {
            text += pool[stream.below(pool.size())];
            if (k + 1 < length && stream.below(10) == 0) text += "，";
        }
        text += "。";
        if (stream.below(5) == 0) text += '\n';
    }
    return text;
}

// Converts with the C library's iconv; the whole text in one call.
std::string convert(const std::string& utf8, const char* code_page) {
    iconv_t converter = iconv_open(code_page, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert to ") + code_page);
    std::string out(utf8.size(), '\0');
    char* in_at = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    std::size_t done = iconv(converter, &in_at, &in_left, &out_at, &out_left);
    int error = errno;
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error(std::string("iconv to ") + code_page + ": " + std::strerror(error));
    out.resize(out.size() - out_left);
    return out;
}

// Double-byte text of exactly `size` bytes; the last character may be cut,
// which is nothing to a codec that works byte by byte.
std::string cjk_text(std::string_view alphabet, const char* code_page, std::size_t size, unsigned seed) {
    std::string text = convert(cjk_utf8(alphabet, size / 2 + 1, seed), code_page);
    if (text.size() < size) throw std::logic_error("CJK text came out short");
    text.resize(size);
    return text;
}

}  // namespace

std::string english_prose(std::size_t size) {
    Stream stream(1);
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size) {
        std::size_t length = 6 + stream.below(15);
        for (std::size_t k = 0; k < length; ++k) {
            std::string_view word = kWords[stream.below(std::size(kWords))];
            std::size_t start = text.size();
            text += word;
            if (k == 0) text[start] = static_cast<char>(text[start] - 'a' + 'A');
            if (k + 1 < length) text += stream.below(8) == 0 ? ", " : " ";
        }
        text += stream.below(10) == 0 ? "?" : ".";
        text += stream.below(6) == 0 ? "\n" : " ";
    }
    text.resize(size);
    return text;
}

std::string big5_text(std::size_t size) { return cjk_text(kTraditional, "BIG5", size, 2); }

std::string gbk_text(std::size_t size) { return cjk_text(kSimplified, "GBK", size, 3); }

std::string random_bytes(std::size_t size) {
    Stream stream(4);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(stream.below(256));
    return bytes;
}

std::string mostly_plain_encoded(std::size_t size) {
    std::string prose = english_prose(size);
    std::string text;
    text.reserve(size + 64);
    for (char c : prose) {
        if (c == '.') text += "%2E";
        else if (c == '\n') text += "%0A";
        else if (c == ',') text += '+';
        else text += c;
        if (text.size() >= size) break;
    }
    text.resize(size);
    // Every decoder measured must accept it, so no escape may be cut short.
    for (std::size_t at = size >= 2 ? size - 2 : 0; at < size; ++at)
        if (text[at] == '%') text[at] = 'x';
    return text;
}

namespace {

std::string whole_characters_utf8(std::string_view alphabet, std::size_t size, unsigned seed) {
    std::string text = cjk_utf8(alphabet, size / 3 + 1, seed);
    std::size_t end = std::min(size, text.size());
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// Every byte of text as %XX.
void append_escaped(std::string& to, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char byte : text) to += {'%', kHex[byte >> 4], kHex[byte & 15]};
}

}  // namespace

std::string in_code_page(const std::string& utf8, const char* code_page) { return convert(utf8, code_page); }

std::string traditional_utf8(std::size_t size) { return whole_characters_utf8(kTraditional, size, 5); }

std::string simplified_utf8(std::size_t size) { return whole_characters_utf8(kSimplified, size, 6); }

namespace {

// Lines of the log, whose queries are characters of pool escaped in the code
// page (named in queries as ie), or, when mixed, in UTF-8 on about half of them.
std::string log_lines(std::size_t size, std::string_view pool, const char* code_page, const char* ie, bool mixed) {
    const auto utf8 = characters(pool);
    // Every character of the pool takes two bytes in the code page.
    const std::string coded = convert(std::string(pool), code_page);
    if (coded.size() != 2 * utf8.size())
        throw std::logic_error(std::string(code_page) + " of the pool is not two bytes a character");
    Stream stream(7);
    std::string log;
    log.reserve(size + 256);
    std::string line;
    for (;;) {
        bool in_code_page = !mixed || stream.below(2) == 0;
        line = "198.51.100." + std::to_string(stream.below(256)) + " - - [18/Dec/2026:03:" +
               std::to_string(10 + stream.below(50)) + ":" + std::to_string(10 + stream.below(50)) +
               " +0800] \"GET /s?wd=";
        std::size_t words = 1 + stream.below(2);
        for (std::size_t word = 0; word < words; ++word) {
            if (word > 0) line += '+';
            for (int k = 0; k < 2; ++k) {
                std::size_t pick = stream.below(utf8.size());
                append_escaped(line, in_code_page ? std::string_view(coded).substr(2 * pick, 2) : utf8[pick]);
            }
        }
        // Some send the page's charset along, many do not.
        std::size_t named = stream.below(3);
        if (named == 1) line += in_code_page ? std::string("&ie=") + ie : std::string("&ie=utf-8");
        line += " HTTP/1.1\" 200 " + std::to_string(1000 + stream.below(9000)) + " \"-\" \"Mozilla/5.0\"\n";
        if (log.size() + line.size() > size) return log;
        log += line;
    }
}

}  // namespace

std::string web_log(std::size_t size) { return log_lines(size, kSimplified, "GBK", "gbk", true); }

std::string big5_web_log(std::size_t size) { return log_lines(size, kTraditional, "BIG5", "big5", false); }

std::string gbk_web_log(std::size_t size) { return log_lines(size, kSimplified, "GBK", "gbk", false); }

}  // namespace bench
