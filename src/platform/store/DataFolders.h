#pragma once
#include <filesystem>
#include <optional>

namespace wf {

// Where the game keeps what the player owns on this machine.
class DataFolders {
public:
    // $XDG_DATA_HOME/whiskerfield, or ~/.local/share/whiskerfield when that is unset.
    static std::filesystem::path dataHome();
    // The progress store file "prefs.sqlite" inside, by precedence: the --data-dir override, the
    // WHISKERFIELD_DATA_DIR environment variable, dataHome().
    static std::filesystem::path storeFile(std::optional<std::filesystem::path> dataDirOverride);
};

}  // namespace wf
