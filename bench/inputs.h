// The texts the benchmarks convert: the same bytes on every run, so that
// results of two runs compare.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Sentences of common English words with the usual punctuation.
std::string english_prose(std::size_t size);
// Common Chinese characters and full-width punctuation in Big5 and in GBK.
std::string big5_text(std::size_t size);
std::string gbk_text(std::size_t size);
// Uniformly distributed bytes.
std::string random_bytes(std::size_t size);
// A decoding input that is mostly plain: prose whose sentence ends are
// escaped and whose commas stand as "+".
std::string mostly_plain_encoded(std::size_t size);

// Chinese text in UTF-8, of traditional or simplified characters, cut to
// whole characters at most size bytes long.
std::string traditional_utf8(std::size_t size);
std::string simplified_utf8(std::size_t size);
// utf8 in the code page, through the C library's iconv.
std::string in_code_page(const std::string& utf8, const char* code_page);
// Lines of a web server's access log, whole, at most size bytes: each a
// search for one or two words of Chinese, escaped in UTF-8 on some lines and
// in GBK on others, as browsers send them.
std::string web_log(std::size_t size);
// The same log with every query in Big5 (of traditional characters), or
// every query in GBK.
std::string big5_web_log(std::size_t size);
std::string gbk_web_log(std::size_t size);

}  // namespace bench
