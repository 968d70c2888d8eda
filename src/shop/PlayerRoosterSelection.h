#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"

class AudioScript;
class Counter;
struct Country;

namespace wf {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace wf

// The fighter roster and its accessory shop ("PlayerSelection"). The player picks one of the
// fifteen countries' fighters, buying it for 500 coins the first time, dresses the preview
// fighter with accessories bought in the shop, and starts the fight. Flags, the shop button and
// the play button pulse in turn to guide the player through choose, dress, play.
//
// A purchase is all or nothing: a fighter becomes owned (and chosen) only when the pay button
// takes its coins or a rewarded video is watched to the end, and every price is compared with
// the balance the running counts will leave, so two quick purchases can never overspend.
class PlayerRoosterSelection : public wf::Component {
public:
    static constexpr int kFighterPrice = 500;

    wf::Ref<wf::Text> totalEarningTxt;
    wf::Ref<wf::Text> TexturePrice;  // price line of the buy dialog
    std::vector<int> TexturePricee;  // prices that line may show
    int selectedRooster = 0;         // stored under "PlayerRooster" when the fight starts
    wf::Ref<wf::GameObject> Player;  // the preview fighter's body; receives the skin
    std::shared_ptr<wf::Material> myMaterial;
    wf::Ref<wf::Animator> anim;  // the preview fighter's animation
    wf::Ref<wf::GameObject> buydialogue;
    wf::Ref<wf::GameObject> insufffdialogue;
    wf::Ref<wf::GameObject> loading;
    wf::Ref<wf::GameObject> shopbutton;
    wf::Ref<wf::GameObject> playbutton;
    std::vector<wf::Ref<wf::GameObject>> FlagsAnims;
    wf::Ref<wf::Button> watchadd;
    wf::Ref<Counter> _counter;
    wf::Ref<AudioScript> mAudioScript;  // from "Main Camera" when the scene starts

    // The accessory shop.
    wf::Ref<wf::GameObject> shopdialogue;
    wf::Ref<wf::GameObject> insufficientshopdialogue;
    wf::Ref<wf::GameObject> cap, helmet, helmetwithhairs, shirt, jewellery, redhaar;
    wf::Ref<wf::GameObject> rightchanchan, leftchanchan;
    wf::Ref<wf::GameObject> rightcasualshow, leftcasualshoe;
    wf::Ref<wf::GameObject> rightmughalshoe, leftmughalshoe;

    // The screen created last; reads as null once it is gone.
    static wf::Ref<PlayerRoosterSelection> instance;

    void awake() override;
    void start() override;
    void update() override;

    // The fifteen country buttons, registered under the Country table's roster operations.
    template <int Number>
    void chooseNumber() {
        choose(Number);
    }
    // Chooses (or offers to buy) the fighter of that roster number.
    void choose(int number);

    void SelectPlayer();
    void HomeButton();
    void BuyCoinsOkButton();
    void WatchAd();
    void InsuffOkButton();

    void Shop();
    void InsuffShopOk();
    // The nine accessory buttons, registered under the accessories' own names.
    template <int Row>
    void accessoryRow() {
        buyOrWear(Row);
    }
    void buyOrWear(int row);

    // The coins a purchase may spend now: the stored balance and whatever the running counts
    // will still add to it or take from it.
    int spendableBalance() const;
    // The price of the accessory with this ownership key; 0 for a key the shop does not sell.
    static int accessoryPrice(std::string_view key);

    static void describe(wf::TypeBuilder<PlayerRoosterSelection>& t);

private:
    // A fighter on offer in the buy dialog, and what was chosen before it, which comes back
    // when the offer ends without a purchase.
    struct Offer {
        const Country* country = nullptr;
        int previousRooster = 0;
        int previousStage = 0;
    };

    void click();
    void putOnSkin(int number);
    std::shared_ptr<wf::Material>* skinSlot() const;
    void grant(const Country& country);
    void abandonOffer();
    void settleVideo(const Country& country, bool watched);
    void pay(int price);
    void wear(int row);
    void runAnimation(const wf::Ref<wf::GameObject>& object, bool run);
    std::vector<wf::Ref<wf::GameObject>> accessoryModels(int row) const;

    std::shared_ptr<wf::Material> ownSkin_;  // the preview's look before any country skin
    std::optional<Offer> offer_;
    bool videoRunning_ = false;
};
