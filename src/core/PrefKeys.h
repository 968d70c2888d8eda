#pragma once
#include <array>
#include <string_view>

// Every key of the progress store, spelled once. The stored spellings are the game's own and must
// not change ("ToatlEarning" is the coin balance; "UnlockedLevels", "UnlockedLevels1" and
// "levelsUnlocked" are three different keys), so code names a key by what it means. The fifteen
// ownership and opponent keys of the countries are in CountryTable.
class PrefKeys {
public:
    // Coins and outcomes.
    static constexpr std::string_view kCoins = "ToatlEarning";
    static constexpr std::string_view kBet = "Bet";
    static constexpr std::string_view kLevelSuccess = "LevelSuccess";  // 1 after a won fight/level
    static constexpr std::string_view kTimesUp = "TimesUp";            // 2 or 3 after a lost one
    static constexpr std::string_view kOneStars = "OneStars";
    static constexpr std::string_view kTwoStars = "TwoStars";
    static constexpr std::string_view kThreeStars = "ThreeStars";
    static constexpr std::string_view kPlayerRooster = "PlayerRooster";

    // Progression.
    static constexpr std::string_view kCareerLevel = "UnlockedLevels";
    static constexpr std::string_view kFightOnlyLevel = "UnlockedLevels1";
    static constexpr std::string_view kOpenLevelButtons = "levelsUnlocked";
    // The career mission whose farm stage has been paid for (0 for none): a mission tried again
    // after a time-out or a lost fight keeps its stage instead of selling it a second time.
    static constexpr std::string_view kPaidStage = "PaidStage";
    static constexpr std::string_view kFirstTimeShow = "Firsttimeshow";  // privacy dialog accepted

    // Accessories, each int 1 once bought.
    static constexpr std::string_view kCap = "Cap";
    static constexpr std::string_view kJewellery = "Jewellery";
    static constexpr std::string_view kRedHaar = "RedHaar";
    static constexpr std::string_view kMughalShoes = "Mughalshoes";
    static constexpr std::string_view kCasualShoes = "CasualShoes";
    static constexpr std::string_view kShirt = "Shirt";
    static constexpr std::string_view kFootRings = "footRings";
    static constexpr std::string_view kHelmet = "Helmet";
    static constexpr std::string_view kHelmetWithHairs = "Helmetwithhairs";
    static constexpr std::array<std::string_view, 9> kAccessories = {
        kCap,   kJewellery, kRedHaar, kMughalShoes,    kCasualShoes,
        kShirt, kFootRings, kHelmet,  kHelmetWithHairs};

    // Vehicles: "Vehicle1".."Vehicle6" owned, "v" the chosen index 0..5.
    static constexpr int kVehicleCount = 6;
    static constexpr std::array<std::string_view, kVehicleCount> kVehicleOwned = {
        "Vehicle1", "Vehicle2", "Vehicle3", "Vehicle4", "Vehicle5", "Vehicle6"};
    static constexpr std::string_view kSelectedVehicle = "v";
};
