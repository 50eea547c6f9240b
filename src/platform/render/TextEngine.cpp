/*
 * Turns UTF-8 text into SDL textures. The constructor starts SDL_ttf and finds one font file;
 * font() then opens that file at each pixel size asked for and keeps it. render() looks in the
 * label cache first, and on a miss lays the text out, draws the lines in white on one surface,
 * recolours them and uploads the result. The cache owns the textures, so a Rendered must not be
 * kept past the endFrame() or clear() that drops its entry.
 */
#include "platform/render/TextEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace tb {

#ifndef __EMSCRIPTEN__  // the browser build has its own (WebFontFile.cpp)
std::filesystem::path findFontFile(std::string_view family) {
    std::filesystem::path out;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        Log::error("fontconfig did not start; text will not be drawn");
        return out;
    }
    FcPattern* pattern = FcPatternCreate();
    const std::string fam(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    // Both substitutions have to run before FcFontMatch: they add the configured aliases and the
    // default values that the matching relies on.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        // The strings fontconfig returns here belong to the match pattern, so they are copied out
        // before it is destroyed below.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily) {
            const std::string got = reinterpret_cast<const char*>(matchedFamily);
            if (got != fam) Log::errorf("font family {} not found; using {}", fam, got);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (out.empty()) Log::errorf("no font file for family {}", fam);
    return out;
}
#endif

// ok_ turns true only when SDL_ttf started and a font file was found. Otherwise font() returns
// null, layout() gives no lines and render() returns an empty result.
TextEngine::TextEngine() {
    if (TTF_Init() != 0) {
        Log::errorf("SDL_ttf did not start: {}", TTF_GetError());
        return;
    }
    fontFile_ = findFontFile("DejaVu Sans");
    ok_ = !fontFile_.empty();
}

// The order matters: fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last.
// It is skipped when TTF_Init failed in the constructor.
TextEngine::~TextEngine() {
    clear();
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextEngine::font(int sizePx) {
    if (!ok_) return nullptr;
    sizePx = std::clamp(sizePx, 1, 1000);
    auto it = fonts_.find(sizePx);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), sizePx);
    if (!f) Log::errorf("font {} size {} did not open: {}", fontFile_.string(), sizePx, TTF_GetError());
    // A failed open is stored as null too, so the same size is neither tried nor logged again.
    fonts_[sizePx] = f;
    return f;
}

namespace {
int textWidth(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}
}  // namespace

// Splits at newlines into paragraphs, wraps those if asked, then measures the finished lines.
// Without a font the layout stays empty, with zero width and height. A maxWidth of zero or less
// turns wrapping off.
TextEngine::Layout TextEngine::layout(std::string_view utf8, int sizePx, bool wrap, float maxWidth) {
    Layout out;
    TTF_Font* f = font(sizePx);
    if (!f) return out;
    out.lineSkip = TTF_FontLineSkip(f);
    const bool wrapping = wrap && maxWidth > 0;
    std::size_t start = 0;
    // The comparison includes the end, so text after the last newline counts as a line even when
    // empty: "a\n" gives "a" and "", and an empty text gives one empty line.
    while (start <= utf8.size()) {
        std::size_t nl = utf8.find('\n', start);
        if (nl == std::string_view::npos) nl = utf8.size();
        std::string_view para = utf8.substr(start, nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (!wrapping) {
            out.lines.emplace_back(para);
        } else {
            // Greedy word wrap at spaces; a word wider than the box stays on its own line.
            std::string line;
            std::size_t i = 0;
            bool any = false;
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                if (sp == std::string_view::npos) sp = para.size();
                const std::string word(para.substr(i, sp - i));
                // any tells "no word yet" from "the words so far were empty". For " a" the first
                // word is empty, and the second pass builds "" + " " + "a", so the leading space
                // is kept.
                std::string candidate = line.empty() && !any ? word : line + " " + word;
                // The first word is taken without measuring, so an overlong word cannot produce an
                // empty line before it. The space at a break is dropped, since the next line
                // starts with the word itself.
                if (any && textWidth(f, candidate) > maxWidth) {
                    out.lines.push_back(line);
                    line = word;
                } else {
                    line = std::move(candidate);
                }
                any = true;
                i = sp + 1;
            }
            out.lines.push_back(line);
        }
        start = nl + 1;
    }
    // widths runs parallel to lines; render() uses the same index for both when it aligns.
    for (const auto& l : out.lines) {
        out.widths.push_back(textWidth(f, l));
        out.width = std::max(out.width, out.widths.back());
    }
    out.height = out.lineSkip * static_cast<int>(out.lines.size());
    return out;
}

TextEngine::Rendered TextEngine::render(SDL_Renderer* renderer, std::string_view utf8, const TextStyle& style,
                                        float maxWidth) {
    if (!ok_ || utf8.empty() || !renderer) return {};
    const auto c = style.color.toBytes();
    const std::uint32_t colorKey = (std::uint32_t{c[0]} << 24) | (c[1] << 16) | (c[2] << 8) | c[3];
    // Without wrapping the width does not change the layout, so it is 0 in the key and labels in
    // boxes of different widths share one texture. With wrapping, widths that round to the same
    // pixel share one.
    const int widthKey = style.wrap ? static_cast<int>(std::lround(maxWidth)) : 0;
    Key key{std::string(utf8), style.sizePx, colorKey, widthKey, static_cast<int>(style.alignH), style.wrap};
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.used = true;
        return {it->second.texture, it->second.width, it->second.height};
    }

    TTF_Font* f = font(style.sizePx);
    Layout lay = layout(utf8, style.sizePx, style.wrap, maxWidth);
    if (!f || lay.width <= 0 || lay.height <= 0) {
        // The empty result is cached as well, so text with nothing to draw, such as a lone
        // newline, is not laid out again while it keeps being asked for.
        cache_[key] = Entry{nullptr, 0, 0, true};
        return {};
    }
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, lay.width, lay.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        Log::errorf("text surface not created: {}", SDL_GetError());
        return {};
    }
    SDL_FillRect(canvas, nullptr, 0);
    for (std::size_t i = 0; i < lay.lines.size(); ++i) {
        if (lay.lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(f, lay.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) {
            Log::errorf("text not rendered: {}", TTF_GetError());
            continue;
        }
        // Alignment is within the widest line, not within maxWidth: a 60 pixel line in a 100 pixel
        // layout starts at 20 when centred and at 40 when right-aligned.
        int x = 0;
        if (style.alignH == TextAlignH::Center) x = (lay.width - lay.widths[i]) / 2;
        if (style.alignH == TextAlignH::Right) x = lay.width - lay.widths[i];
        SDL_Rect dst{x, static_cast<int>(i) * lay.lineSkip, line->w, line->h};
        // With blending off the blit copies the glyphs' alpha as it is; blending onto the clear
        // canvas would alter the texels.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, canvas, &dst);
        SDL_FreeSurface(line);
    }
    // White glyph coverage becomes the label's colour; alpha scales with the colour's alpha.
    SDL_LockSurface(canvas);
    for (int y = 0; y < canvas->h; ++y) {
        // Rows are stepped by pitch in bytes, since SDL may pad them beyond width times 4.
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(canvas->pixels) + y * canvas->pitch);
        for (int x = 0; x < canvas->w; ++x) {
            // Adding 127 rounds to nearest: coverage 128 with colour alpha 128 gives (16384 + 127)
            // / 255 = 64.
            const std::uint32_t a = ((row[x] >> 24) * c[3] + 127) / 255;
            row[x] = (a << 24) | (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[1]} << 8) | c[2];
        }
    }
    SDL_UnlockSurface(canvas);
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, canvas->w, canvas->h);
    if (tex) {
        SDL_UpdateTexture(tex, nullptr, canvas->pixels, canvas->pitch);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else {
        Log::errorf("text texture not created: {}", SDL_GetError());
    }
    Rendered out{tex, canvas->w, canvas->h};
    SDL_FreeSurface(canvas);
    cache_[key] = Entry{tex, out.width, out.height, true};
    return out;
}

// An entry drawn this frame survives with its flag cleared, and render() has to set it again
// before the next call, or that call destroys the texture.
void TextEngine::endFrame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (!it->second.used) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void TextEngine::clear() {
    for (auto& [k, e] : cache_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    cache_.clear();
}

}  // namespace tb
