#pragma once

// Coin balance arithmetic. Rewards and doubling could once wrap a large balance negative; the
// balance now stops at the ends of the 32-bit range instead.
class Coins {
public:
    static int saturatingAdd(int balance, long long delta);
    static int saturatingDouble(int balance);
};
