/*
 * Pairs each benchmark input with the size of its converted result. A text to encode is encoded
 * once here, and the result becomes the decode input of the same name. Comparison cases first pass
 * checks that throw when the contenders disagree; scaling cases skip them.
 */
#include "cases.h"

#include <algorithm>

#include "contenders.h"
#include "inputs.h"
#include "url_codec.h"

namespace bench {
namespace {

void add_both(Cases& cases, const std::string& name, std::string text) {
    check_encoders(text);
    std::string encoded = wendlet::url_encode(text);
    check_decoders(encoded);
    // Taken before text is moved from on the next line.
    std::size_t text_size = text.size();
    cases.encode.push_back({name, std::move(text), encoded.size()});
    cases.decode.push_back({name, std::move(encoded), text_size});
}

// An input to decode alone.
void add_decoding(Cases& cases, const std::string& name, std::string encoded) {
    check_decoders(encoded);
    std::size_t decoded_size = wendlet::url_decode(encoded).size();
    cases.decode.push_back({name, std::move(encoded), decoded_size});
}

}  // namespace

Cases comparison_cases(std::size_t size) {
    Cases cases;
    add_both(cases, "prose", english_prose(size));
    add_both(cases, "big5", big5_text(size));
    add_both(cases, "gbk", gbk_text(size));
    add_both(cases, "random", random_bytes(size));
    add_both(cases, "chinese", simplified_utf8(size));
    add_decoding(cases, "mostly-plain", mostly_plain_encoded(size));
    add_decoding(cases, "web-log", web_log(size));
    return cases;
}

Cases scaling_cases(const std::vector<std::size_t>& sizes) {
    Cases cases;
    // Every case is a prefix of this one text; max needs an element, so an empty list asks for 0
    // bytes.
    std::string longest = big5_text(sizes.empty() ? 0 : std::ranges::max(sizes));
    for (std::size_t size : sizes) {
        std::string text = longest.substr(0, size);
        std::string encoded = wendlet::url_encode(text);
        // The shifts drop remainders: 65536 gives 64KiB, but 1536 would share 1KiB with 1024.
        std::string name = size >= 1 << 20 ? std::to_string(size >> 20) + "MiB" : std::to_string(size >> 10) + "KiB";
        cases.encode.push_back({name, text, encoded.size()});
        cases.decode.push_back({name, std::move(encoded), text.size()});
    }
    return cases;
}

}  // namespace bench
