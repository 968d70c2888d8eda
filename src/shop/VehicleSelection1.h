#pragma once
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

class AudioScript;

namespace wf {
class GameObject;
class Image;
class Text;
}  // namespace wf

// The vehicle garage: pages through the vehicles, glides the camera to the one on show while
// its five rating bars grow to its values, sells the locked ones and leaves with an owned one,
// whose index is stored under "v". The first vehicle is owned from the first visit on.
class VehicleSelection1 : public wf::Component {
public:
    static constexpr int kBars = 5;

    int selectedVehicle = 0;                         // index of the vehicle on show
    int BikeCount = 1;                               // selectedVehicle + 1, moved together with it
    bool isLocked = false;                           // the vehicle on show is not owned
    std::vector<wf::Ref<wf::GameObject>> List;       // one per vehicle; its length counts them
    std::vector<wf::Ref<wf::GameObject>> Car_Specs;  // shown while its vehicle is on show
    int Vehicle2Price = 0, Vehicle3Price = 0, Vehicle4Price = 0, Vehicle5Price = 0,
        Vehicle6Price = 0;
    wf::Ref<wf::Image> Bar1, bar2, bar3, bar4, bar5;
    wf::Ref<wf::GameObject> leftButton, rightButton;
    wf::Ref<wf::GameObject> buyBtn, selectButton;
    wf::Ref<wf::GameObject> unlockDialog;
    wf::Ref<wf::GameObject> insuficientCash;
    wf::Ref<wf::GameObject> loadingScreen, AdPanel;
    wf::Ref<wf::Text> totalEarningTxt;
    wf::Ref<AudioScript> mAudioScript;  // from "Main Camera" when the scene starts

    // The garage created last; reads as null once it is gone.
    static wf::Ref<VehicleSelection1> inst;

    void start() override;
    void update() override;

    void LeftButton();
    void RightButton();
    void BuyButton();
    void yesButton();
    void noButton();
    void OKButton();
    void NextButton();
    void HomeButton();
    void VideoAd();

    // The price of a vehicle by index (0 for the first, which is never sold).
    int priceOf(int vehicle) const;
    int vehicleCount() const { return static_cast<int>(List.size()); }

    static void describe(wf::TypeBuilder<VehicleSelection1>& t);

private:
    void click();
    void page(int step);
    void showVehicle();
    void buy();
    void glide();
};
