#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace wf {

// Text drawn with SDL2_ttf: one font file opened at each pixel size asked for, and the textures
// of the texts drawn lately (white; the caller tints them), so that a steady screen renders no
// text twice.
class FontCache {
public:
    // The Debian font the game ships against (fonts-dejavu-core).
    static const char* defaultFontFile();

    FontCache(SDL_Renderer* renderer, std::filesystem::path fontFile = defaultFontFile());
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    enum class Align { Left, Center, Right };
    struct Image {
        SDL_Texture* texture = nullptr;  // null for an empty text or when the font is missing
        int width = 0, height = 0;
    };
    // The text at `pixelSize`, broken into lines at '\n' and wherever a line would pass
    // `wrapWidth` pixels (0: only at '\n'), its lines aligned as asked.
    Image text(const std::string& text, int pixelSize, int wrapWidth, Align align);
    // Drops the textures that were not asked for since the previous call. Once a frame.
    void endFrame();
    size_t cachedTextures() const { return images_.size(); }

private:
    TTF_Font* font(int pixelSize);

    using Key = std::tuple<std::string, int, int, int>;
    struct Entry {
        Image image;
        bool used = true;
    };
    SDL_Renderer* renderer_;
    std::filesystem::path file_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> images_;
    bool ready_ = false;
    bool complained_ = false;
};

}  // namespace wf
