#pragma once

namespace Crowd {

// Entry points that save the population file for packaging with the game.
class ShippingHandler {
public:
    static void PrepareShipping() { saveDataToXML(); }
    static void OnPrepareShipping() { saveDataToXML(); }

private:
    static void saveDataToXML();
};

}  // namespace Crowd
