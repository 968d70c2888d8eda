#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// A filled oval inside the element's rectangle (a disc, a rim, a wheel's face). With sector
// colours it is cut into that many equal slices: the first centred at the top, the next ones
// clockwise, the whole turned with the object's z angle (positive turns anticlockwise, as the
// canvas' y points up). Each slice is tinted by `color`.
class RoundImage : public Component {
public:
    static void describe(TypeBuilder<RoundImage>& t);

    Color color{1, 1, 1, 1};
    std::vector<Color> sectors;
};

}  // namespace wf
