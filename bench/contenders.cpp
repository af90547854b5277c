/*
 * Puts four URL codecs behind one signature, text in and result size out, and lists them in a
 * table for the benchmarks to walk. The two checks take wendlet's result as the reference and
 * compare sizes with it, throwing on a difference. All libcurl calls share one handle, so they
 * must not run on two threads at once.
 */
#include "contenders.h"

#include <curl/curl.h>

#include <array>
#include <boost/url/encode.hpp>
#include <boost/url/grammar/alnum_chars.hpp>
#include <boost/url/pct_string_view.hpp>
#include <climits>
#include <stdexcept>
#include <string>

#include "kernels.h"
#include "url_codec.h"

namespace bench {
namespace {

std::size_t ours_encode(std::string_view text) { return wendlet::url_encode(text).size(); }
std::size_t ours_decode(std::string_view text) { return wendlet::url_decode(text).size(); }

std::size_t scalar_encode(std::string_view text) {
    return wendlet::detail::encode_with(wendlet::detail::scalar_kernels(), text).size();
}
std::size_t scalar_decode(std::string_view text) {
    return wendlet::detail::decode_with(wendlet::detail::scalar_kernels(), text).size();
}

// Made at the first call and kept for the whole run. check_decoders already calls libcurl, so runs
// that follow it do not pay for the set-up.
CURL* curl_handle() {
    static CURL* const handle = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("curl_global_init failed");
        CURL* made = curl_easy_init();
        if (!made) throw std::runtime_error("curl_easy_init failed");
        return made;
    }();
    return handle;
}

int curl_length(std::string_view text) {
    // libcurl takes lengths as int, and the cast below would change a larger size.
    if (text.size() > INT_MAX) throw std::length_error("text too long for libcurl");
    return static_cast<int>(text.size());
}

std::size_t curl_encode(std::string_view text) {
    char* escaped = curl_easy_escape(curl_handle(), text.data(), curl_length(text));
    if (!escaped) throw std::runtime_error("curl_easy_escape failed");
    // libcurl reports no length here, but a zero byte is escaped as %00, so the terminator is the
    // first zero.
    std::size_t size = std::char_traits<char>::length(escaped);
    curl_free(escaped);
    return size;
}

std::size_t curl_decode(std::string_view text) {
    int size = 0;
    // Decoded text may hold zero bytes, so the size comes from libcurl and not from a search for
    // the terminator.
    char* unescaped = curl_easy_unescape(curl_handle(), text.data(), curl_length(text), &size);
    if (!unescaped) throw std::runtime_error("curl_easy_unescape failed");
    curl_free(unescaped);
    return static_cast<std::size_t>(size);
}

// Used in both directions: "a b" encodes to the 3 bytes "a+b", not the 5 of "a%20b", and "+"
// decodes to a space.
const boost::urls::encoding_opts kSpaceAsPlus{true};

std::size_t boost_encode(std::string_view text) {
    return boost::urls::encode(boost::urls::string_view(text.data(), text.size()), boost::urls::grammar::alnum_chars,
                               kSpaceAsPlus)
        .size();
}

// value() throws on a malformed escape, so such a text never reaches decode.
std::size_t boost_decode(std::string_view text) {
    // Validation first, as Boost.URL requires of any text it decodes.
    auto escaped = boost::urls::make_pct_string_view(boost::urls::string_view(text.data(), text.size())).value();
    return escaped.decode(kSpaceAsPlus).size();
}

// Ours must stay first: register_scaling takes the front entry as ours.
constexpr std::array<Contender, 4> kContenders{{
    {"ours", ours_encode, ours_decode},
    {"scalar", scalar_encode, scalar_decode},
    {"curl", curl_encode, curl_decode},
    {"boost", boost_encode, boost_decode},
}};

}  // namespace

std::span<const Contender> contenders() { return kContenders; }

void check_encoders(std::string_view text) {
    std::string encoded = wendlet::url_encode(text);
    if (wendlet::url_decode(encoded) != text) throw std::logic_error("ours does not round-trip");
    if (boost_encode(text) != encoded.size()) throw std::logic_error("Boost.URL encodes to another size");
}

// Sizes are compared, not bytes, which lets libcurl take part although it keeps "+": "a+b%2Fc" is
// 5 bytes either way.
void check_decoders(std::string_view encoded) {
    std::size_t size = wendlet::url_decode(encoded).size();
    for (const Contender& contender : kContenders)
        if (contender.decode(encoded) != size) throw std::logic_error(std::string(contender.name) + " decodes to another size");
}

}  // namespace bench
