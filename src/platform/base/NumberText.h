#pragma once

#include <charconv>
#include <string>

namespace wf {

// The shortest text that reads back as exactly `v` (no locale, no trailing zeros).
template <class V>
std::string shortestText(V v) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace wf
