#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/Math.h"

namespace wf {

// Each resource type says which file extensions it is stored under and how one is read:
//   template <> struct ResourceTraits<Material> {
//       static constexpr std::array<const char*, 1> kExtensions{".json"};
//       static std::shared_ptr<Material> read(const std::filesystem::path&, std::string name,
//                                            std::string& error);
//   };
template <class T>
struct ResourceTraits;

// Packaged resources under assets/Resources, loaded by path without extension
// ("Hamletry/population", "Materials/Pakistan") and cached per type and path.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Null when there is no such resource (or it could not be read: the error is logged).
    template <class T>
    std::shared_ptr<T> load(std::string_view path) {
        std::lock_guard lock(mutex_);  // recursive: a resource may load others while it is read
        // Keyed by T* so that a type only declared here (Template) can be loaded too.
        auto key = std::make_pair(std::type_index(typeid(T*)), std::string(path));
        if (auto it = cache_.find(key); it != cache_.end())
            return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> loaded;
        for (const char* ext : ResourceTraits<T>::kExtensions) {
            auto file = fileFor(path, ext);
            if (!file) continue;
            std::string error;
            loaded = ResourceTraits<T>::read(*file, nameOf(path), error);
            if (!loaded) logError(*file, error);
            break;
        }
        if (loaded) {
            cache_[key] = loaded;
            paths_[loaded.get()] = std::string(path);
        }
        return loaded;
    }
    // True when a file exists for the path with one of T's extensions.
    template <class T>
    bool exists(std::string_view path) const {
        for (const char* ext : ResourceTraits<T>::kExtensions)
            if (fileFor(path, ext)) return true;
        return false;
    }
    void clearCache();
    // The path a cached resource was loaded by ("" when it was not loaded here).
    std::string pathOf(const void* resource) const;

private:
    std::optional<std::filesystem::path> fileFor(std::string_view path, const char* ext) const;
    static std::string nameOf(std::string_view path);
    static void logError(const std::filesystem::path& file, const std::string& error);

    std::filesystem::path root_;
    mutable std::recursive_mutex mutex_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::map<const void*, std::string> paths_;
};

// A text or binary file ("Hamletry/population" is an .xml text).
struct TextAsset {
    std::string name;
    std::string text;
};
template <>
struct ResourceTraits<TextAsset> {
    static constexpr std::array<const char*, 5> kExtensions{".txt", ".xml", ".json", ".bytes", ""};
    static std::shared_ptr<TextAsset> read(const std::filesystem::path& file, std::string name,
                                           std::string& error);
};

// A flat picture for the faces of a shape (a board's poster), drawn from data: rectangles and
// discs laid out across the face, u from left to right and v from bottom to top (both 0..1),
// each later mark over the earlier ones.
struct Picture {
    struct Mark {
        bool disc = false;      // an ellipse in the mark's box, else the box itself
        Vec2 at{0.5f, 0.5f};    // the box's centre
        Vec2 size{1.0f, 1.0f};  // its full width and height
        Color color;
    };
    static constexpr size_t kMaxMarks = 256;
    std::string name;
    std::vector<Mark> marks;
};
template <>
struct ResourceTraits<Picture> {
    static constexpr std::array<const char*, 1> kExtensions{".picture.json"};
    static std::shared_ptr<Picture> read(const std::filesystem::path& file, std::string name,
                                         std::string& error);
};

// A surface look: colour and an optional texture name for the window.
struct Material {
    std::string name;
    Color color;
    std::string texture;  // the window paints the Picture of that path, when there is one
    // For figures painted from one material (see Figure): the second colour of its pattern,
    // the eyes' colour, and the pattern itself ("plain", "stripes" or "patches").
    std::optional<Color> accent;
    std::optional<Color> eyes;
    std::string pattern = "plain";
};
template <>
struct ResourceTraits<Material> {
    static constexpr std::array<const char*, 1> kExtensions{".mat.json"};
    static std::shared_ptr<Material> read(const std::filesystem::path& file, std::string name,
                                          std::string& error);
};

// An object tree to copy into scenes (Template.h has its fields).
struct Template;
template <>
struct ResourceTraits<Template> {
    static constexpr std::array<const char*, 1> kExtensions{".prefab.json"};
    static std::shared_ptr<Template> read(const std::filesystem::path& file, std::string name,
                                          std::string& error);
};

}  // namespace wf
