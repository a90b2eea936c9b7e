#pragma once
// emscripten 3.1.6's libc++ has std::to_chars and std::from_chars for integers only. The web
// build includes this header in every source (see apps/web/web_toolchain.cmake) so that the
// float and double forms the game uses exist there too, with the standard's meaning: the shortest text
// that reads back to the same float, and a parse with no leading blanks or '+'.
#include <charconv>
#include <version>

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace popdome_compat {

inline double readBack(const char* s, double) { return std::strtod(s, nullptr); }
inline float readBack(const char* s, float) { return std::strtof(s, nullptr); }
inline double parse(const char* s, char** end, double) { return std::strtod(s, end); }
inline float parse(const char* s, char** end, float) { return std::strtof(s, end); }

template <class T>
to_chars_result toChars(char* first, char* last, T value, int mostDigits) {
    char buf[40];
    int n = 0;
    for (int precision = 1; precision <= mostDigits; ++precision) {
        n = std::snprintf(buf, sizeof buf, "%.*g", precision, double(value));
        if (readBack(buf, value) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, size_t(n));
    return {first + n, errc()};
}

template <class T>
from_chars_result fromChars(const char* first, const char* last, T& value) {
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, errc::invalid_argument};
    std::string text(first, last);
    // strtof would read hexadecimal too; the plain format stops after the leading zero.
    size_t x = text.find_first_of("xX");
    if (x != std::string::npos) text.resize(x);
    char* end = nullptr;
    errno = 0;
    T parsed = parse(text.c_str(), &end, value);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

}  // namespace popdome_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return popdome_compat::toChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return popdome_compat::toChars(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return popdome_compat::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return popdome_compat::fromChars(first, last, value);
}

}  // namespace std
#endif
