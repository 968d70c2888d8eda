#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "core/CountryTable.h"
#include "core/PrefKeys.h"

namespace {

// Two meanings sharing one stored key would overwrite each other's values; the store is
// case-sensitive, so keys that differ only in case are distinct there but are a typo waiting to
// happen, and are refused here too.
TEST(PrefKeys, EveryKeyIsDistinctEvenIgnoringCase) {
    std::vector<std::string_view> keys = {PrefKeys::kCoins,
                                          PrefKeys::kBet,
                                          PrefKeys::kLevelSuccess,
                                          PrefKeys::kTimesUp,
                                          PrefKeys::kOneStars,
                                          PrefKeys::kTwoStars,
                                          PrefKeys::kThreeStars,
                                          PrefKeys::kPlayerRooster,
                                          PrefKeys::kCareerLevel,
                                          PrefKeys::kFightOnlyLevel,
                                          PrefKeys::kOpenLevelButtons,
                                          PrefKeys::kFirstTimeShow,
                                          PrefKeys::kSelectedVehicle};
    keys.insert(keys.end(), PrefKeys::kAccessories.begin(), PrefKeys::kAccessories.end());
    keys.insert(keys.end(), PrefKeys::kVehicleOwned.begin(), PrefKeys::kVehicleOwned.end());
    for (const Country& c : CountryTable::byNumberOrder()) {
        keys.push_back(c.ownershipKey);
        keys.push_back(c.opponentKey);
    }
    std::set<std::string> folded;
    for (std::string_view key : keys) {
        std::string lower;
        for (char ch : key)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(folded.insert(lower).second) << "key used twice: " << key;
    }
}

}  // namespace
