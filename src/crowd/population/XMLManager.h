#pragma once

namespace Crowd {

// Common base of the population file's reader and writer.
class XMLManager {
public:
    virtual ~XMLManager() = default;
};

}  // namespace Crowd
