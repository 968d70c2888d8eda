#pragma once
#include <span>
#include <string>
#include <vector>

namespace Crowd {

// Bit-string helpers for decoding genes.
class Utils {
public:
    // Sum of 2^i over the positions holding exactly 1 (lowest index = least significant bit);
    // -1 for no array.
    static int convertFromBinaryValue(const std::vector<int>* s);
    static int convertFromBinaryValue(std::span<const int> s);
    // A binary numeral, last character least significant; only '1' counts. -1 for no string.
    static int binaryValue(const std::string* s);
    static std::string reverse(const std::string& s);
    // `str` with the character at `id` replaced by `ch`; "" when `id` is past the end.
    static std::string replaceChar(const std::string& str, int id, const std::string& ch);
    static bool arrayCompare(const std::vector<int>& a, const std::vector<int>& b);
};

}  // namespace Crowd
