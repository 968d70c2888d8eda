/*
 * Converts bit sequences to integers and offers small string and array helpers, all without shared
 * state.
 */
#include "crowd/minds/Utils.h"

#include <algorithm>

namespace Crowd {

int Utils::convertFromBinaryValue(std::span<const int> s) {
    int v = 0;
    // Stopping at 31 positions keeps the sum within a 32-bit int; later positions are ignored. {1,
    // 0, 1} gives 5.
    for (size_t i = 0; i < s.size() && i < 31; ++i)
        if (s[i] == 1) v += 1 << i;
    return v;
}

int Utils::convertFromBinaryValue(const std::vector<int>* s) {
    return s ? convertFromBinaryValue(std::span<const int>(*s)) : -1;
}

int Utils::binaryValue(const std::string* s) {
    if (!s) return -1;
    int v = 0;
    const size_t n = s->size();
    // Reads from the end, so "110" gives 6.
    for (size_t i = 0; i < n && i < 31; ++i)
        if ((*s)[n - 1 - i] == '1') v += 1 << i;
    return v;
}

std::string Utils::reverse(const std::string& s) {
    return std::string(s.rbegin(), s.rend());
}

// `ch` may have any length: replacing position 1 of "abc" with "XY" gives "aXYc". A negative `id`
// also returns "".
std::string Utils::replaceChar(const std::string& str, int id, const std::string& ch) {
    if (id < 0 || id >= static_cast<int>(str.size())) return "";
    return str.substr(0, static_cast<size_t>(id)) + ch + str.substr(static_cast<size_t>(id) + 1);
}

bool Utils::arrayCompare(const std::vector<int>& a, const std::vector<int>& b) {
    return a == b;
}

}  // namespace Crowd
