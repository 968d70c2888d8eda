#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "crowd/population/XMLManager.h"
#include "crowd/population/populationDB.h"

namespace Crowd {

// Reads the population file and applies it to the factory. A file that does not read as a
// population (malformed, hostile, out of range, too big) is refused with one error line naming
// it and the problem, and the factory keeps what it had.
class XMLLoader : public XMLManager {
public:
    static constexpr const char* kResource = "Hamletry/population";
    // Far above any real town; a bigger file is refused before it is read.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;
    static constexpr int kMaxCount = 100000;
    static constexpr std::size_t kMaxItems = 10000;

    std::optional<populationDB> popDBFile;

    // readFile() then loadData(): the packaged file, as start-up does.
    void LoadItems();
    // The same from a file of one's own; false when it was refused or missing.
    bool LoadItems(const std::filesystem::path& file);
    // Reads the packaged resource "Hamletry/population"; false (and one line) when it is missing,
    // empty or refused.
    bool readFile();
    bool readFile(const std::filesystem::path& file, const std::string& name);
    void loadData();

    // Parses the file's text; an empty optional and the problem in `error` when it does not
    // hold a valid population.
    static std::optional<populationDB> parse(std::string_view text, std::string& error);
};

}  // namespace Crowd
