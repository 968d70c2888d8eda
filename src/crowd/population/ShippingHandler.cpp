/*
 * Runs the XMLSaver and turns a std::exception into a log entry, so callers get no sign that
 * saving failed.
 */
#include "crowd/population/ShippingHandler.h"

#include <exception>

#include "crowd/population/XMLSaver.h"
#include "platform/base/Log.h"

namespace Crowd {

void ShippingHandler::saveDataToXML() {
    try {
        XMLSaver saver;
        saver.SaveItems();
    } catch (const std::exception& e) {
        wf::Log::exception(std::string("Saving the population file failed: ") + e.what());
    }
}

}  // namespace Crowd
