#pragma once

// Steps of the opponent key life cycle. An opponent key is pending while it holds its own name as
// a string; these steps settle every pending key at once, visiting the keys in slot order.
class OpponentKeys {
public:
    // Pending -> cleared: writes the string "null", so the cat can be met again.
    static void clearPendingOpponent();
    // Pending -> defeated: writes the integer 1, which never reads as the key's name again.
    static void defeatPendingOpponent();
    // Whether some cat waits to be fought (its key holds its own name).
    static bool anyPending();
};
