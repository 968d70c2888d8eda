/*
 * Sums in 64 bits and clamps to int, so 2147483600 plus 200 gives 2147483647; doubling adds the
 * balance to itself.
 */
#include "core/Coins.h"

#include <climits>

int Coins::saturatingAdd(int balance, long long delta) {
    long long sum = 0;
    if (__builtin_add_overflow(static_cast<long long>(balance), delta, &sum)) {
        return delta > 0 ? INT_MAX : INT_MIN;
    }
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

int Coins::saturatingDouble(int balance) {
    return saturatingAdd(balance, balance);
}
