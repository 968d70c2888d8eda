#pragma once
#include <filesystem>
#include <string>

#include "crowd/population/XMLManager.h"
#include "crowd/population/populationDB.h"

namespace Crowd {

// Writes the factory's current configuration as the population file.
class XMLSaver : public XMLManager {
public:
    populationDB popDBFile;

    // When the scene has the population manager's object ("Hamletry"): gathers and writes.
    void SaveItems();
    void loadDataFromCitizenFactoryData();
    // To "Resources/Hamletry/population.xml" under the application's data folder.
    void writeFile();
    // To `file`; throws std::runtime_error when it cannot be written.
    void writeFile(const std::filesystem::path& file) const;

    // The file's text for a configuration: UTF-8 with a byte-order mark.
    static std::string serialize(const populationDB& db);
    static std::filesystem::path defaultFile();
};

}  // namespace Crowd
