/*
 * Turns strings into white textures through SDL_ttf and keeps them from frame to frame. text()
 * looks a request up by string, size, wrap width and alignment, and on a miss renders it with the
 * font from font(), which tries the file once per size. A request marks its entry as used;
 * endFrame() destroys the entries left unmarked and unmarks the rest, so a caller must ask again
 * each frame rather than hold on to a texture.
 */
#include "platform/window/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/base/Log.h"

namespace wf {

const char* FontCache::defaultFontFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

FontCache::FontCache(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), file_(std::move(fontFile)) {
    ready_ = TTF_Init() == 0;
    if (!ready_) Log::error(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
}

FontCache::~FontCache() {
    for (auto& [key, e] : images_)
        if (e.image.texture) SDL_DestroyTexture(e.image.texture);
    // Fonts have to be closed before TTF_Quit(). Sizes that failed to open are in the map as null.
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* FontCache::font(int pixelSize) {
    if (!ready_) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file_.c_str(), pixelSize);
    if (!f && !complained_) {
        // One line for the whole run: the screen still works, only without words.
        complained_ = true;
        Log::error("Text: cannot open the font " + file_.string() + ": " + TTF_GetError());
    }
    // A failed open is stored as null too, so that size is not tried again.
    fonts_[pixelSize] = f;
    return f;
}

FontCache::Image FontCache::text(const std::string& text, int pixelSize, int wrapWidth,
                                 Align align) {
    if (text.empty()) return {};
    // Clamped before the key is built, so sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 400);
    wrapWidth = std::max(wrapWidth, 0);
    Key key{text, pixelSize, wrapWidth, static_cast<int>(align)};
    if (auto it = images_.find(key); it != images_.end()) {
        it->second.used = true;
        return it->second.image;
    }
    Image image;
    if (TTF_Font* f = font(pixelSize)) {
        // The alignment is state of the font, which texts of this size share, so it is set before
        // each rendering.
        TTF_SetFontWrappedAlign(f, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
            f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
        if (s) {
            image.texture = SDL_CreateTextureFromSurface(renderer_, s);
            image.width = s->w;
            image.height = s->h;
            SDL_FreeSurface(s);
            if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // Failures are kept as well, with a null texture, so a text that cannot be drawn is not
    // rendered again every frame.
    images_[key] = Entry{image, true};
    return image;
}

void FontCache::endFrame() {
    for (auto it = images_.begin(); it != images_.end();) {
        if (!it->second.used) {
            if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
            it = images_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace wf
