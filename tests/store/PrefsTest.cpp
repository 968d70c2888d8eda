/*
 * Checks that the static Prefs calls reach the store given to bind, and a separate fallback store
 * while none is bound.
 */
#include <gtest/gtest.h>

#include "platform/store/Prefs.h"

namespace {

using wf::PreferenceStore;
using wf::Prefs;

TEST(Prefs, ForwardsToTheBoundStoreAndFallsBackWhenUnbound) {
    Prefs::bind(nullptr);
    Prefs::setInt("Fallback", 3);  // must not crash with nothing bound
    EXPECT_EQ(Prefs::getInt("Fallback"), 3);

    auto store = PreferenceStore::openInMemory();
    Prefs::bind(store.get());
    EXPECT_EQ(&Prefs::store(), store.get());
    EXPECT_FALSE(Prefs::hasKey("Fallback"));
    Prefs::setString("PakCat", "PakCat");
    Prefs::setInt("Cap", 1);
    EXPECT_EQ(store->getString("PakCat"), "PakCat");
    EXPECT_EQ(Prefs::getInt("Cap"), 1);
    Prefs::deleteAll();
    EXPECT_FALSE(store->hasKey("Cap"));
    Prefs::setInt("Cap", 1);

    // Unbinding returns to the same fallback as before, which still holds the 3 written at the
    // start.
    Prefs::bind(nullptr);
    EXPECT_NE(&Prefs::store(), store.get());
    EXPECT_EQ(Prefs::getInt("Fallback"), 3);
    EXPECT_FALSE(Prefs::hasKey("Cap"));
    // Empties the fallback only; the store bound earlier must keep its key.
    Prefs::deleteAll();
    EXPECT_TRUE(store->hasKey("Cap"));
}

}  // namespace
