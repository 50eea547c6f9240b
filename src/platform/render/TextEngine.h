#pragma once
// Text for the renderer: a font found through fontconfig, opened with SDL_ttf per pixel size,
// our own line layout (so measuring and drawing agree), and rendered labels cached as textures
// per (text, size, colour, width, alignment) until a frame goes by without them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/render/DrawApi.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace tb {

// The font file for a family, or empty (logged) when fontconfig has none. fontconfig answers
// every query with something, so a different family is logged as an error but still used.
std::filesystem::path findFontFile(std::string_view family);

class TextEngine {
  public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    bool ok() const { return ok_; }

    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int lineSkip = 0;
        int width = 0;
        int height = 0;
    };
    Layout layout(std::string_view utf8, int sizePx, bool wrap, float maxWidth);

    struct Rendered {
        SDL_Texture* texture = nullptr;  // null for empty text
        int width = 0;
        int height = 0;
    };
    Rendered render(SDL_Renderer* renderer, std::string_view utf8, const TextStyle& style, float maxWidth);

    // Drops labels not drawn since the previous call.
    void endFrame();
    void clear();
    std::size_t cachedCount() const { return cache_.size(); }

  private:
    TTF_Font* font(int sizePx);

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool used = true;
    };
    using Key = std::tuple<std::string, int, std::uint32_t, int, int, bool>;

    bool ok_ = false;
    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> cache_;
};

}  // namespace tb
