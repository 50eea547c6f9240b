#include "scenes/CharacterStage.h"

#include <filesystem>

#include "editor/GameManager.h"
#include "kit/Catalogue.h"
#include "kit/UiArt.h"
#include "platform/core/Log.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/StageLayout.h"

namespace scenes {

// The catalogue and the kit are this folder's vocabulary.
using namespace kit;

namespace {

constexpr int kCanvasW = 400, kCanvasH = 640;  // the item art's canvas
constexpr int kScreenW = 1280, kScreenH = 720;
// From this window height the stage draws the character above one screen pixel per canvas
// pixel, so it takes the twice-size pictures; below it the usual ones keep memory as it was.
constexpr int kSharpArtHeight = 900;

// A flat, half-clear picture standing in for missing art: it keeps the size the real picture
// would have, drawn from a few texels so hundreds of them cost nothing.
tb::SpritePtr placeholder(int pixelsW, int pixelsH, std::uint8_t alpha) {
    constexpr int kDiv = 10;
    auto tex = tb::Texture::create(pixelsW / kDiv, pixelsH / kDiv, "placeholder");
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x) tex->setPixel32(x, y, tb::Rgba8{255, 255, 255, alpha});
    tex->apply();
    return tb::Sprite::create(tex, {0.5f, 0.5f}, kStagePixelsPerUnit / kDiv, "placeholder");
}

struct Loader {
    tb::Runtime& rt;
    tb::SpriteLibrary* lib;
    tb::SpritePtr itemStandIn = placeholder(kCanvasW, kCanvasH, 96);
    tb::SpritePtr backgroundStandIn = placeholder(kScreenW, kScreenH, 255);
    int missing = 0;

    bool sharp = false;  // the window shows the character larger than its canvas
    std::shared_ptr<StageArtLevels> levels = nullptr;

    tb::SpritePtr load(const std::string& relative, const tb::SpritePtr& standIn) {
        // The twice-size drawing where the window is large enough to need it: the same size on
        // the stage, twice the texels.
        std::string twice = kit::doubleFile(relative);
        if (lib && !twice.empty() && !lib->exists(twice)) twice.clear();
        if (lib && sharp && !twice.empty())
            if (auto s = lib->load(twice, {0.5f, 0.5f}, kStagePixelsPerUnit * 2)) {
                levels->note(s, lib->exists(relative) ? relative : "", twice, 2);
                return s;
            }
        // Check first: a build without art would otherwise log every one of several hundred files.
        if (lib && !relative.empty() && lib->exists(relative))
            if (auto s = lib->load(relative, {0.5f, 0.5f}, kStagePixelsPerUnit)) {
                levels->note(s, relative, twice, 1);
                return s;
            }
        ++missing;
        return standIn;
    }
};

tb::GameObject& spriteObject(tb::Runtime& rt, std::string name, tb::GameObject* parent, tb::SpritePtr sprite,
                             const std::string& layer, int order) {
    tb::GameObject& o = rt.createObject(std::move(name), parent);
    auto& r = o.addComponent<tb::SpriteRenderer>();
    r.setSprite(std::move(sprite));
    r.setSortingLayerName(layer);
    r.setSortingOrder(order);
    return o;
}

void registerLayers(tb::Runtime& rt) {
    auto* layers = rt.services().get<tb::SortingLayers>();
    if (!layers) return;
    std::vector<std::string> names = layers->layers();
    bool added = false;
    for (const auto& n : stageSortingLayers())
        if (!layers->has(n)) {
            names.push_back(n);
            added = true;
        }
    if (added) layers->setLayers(std::move(names));
}

}  // namespace

void StageArtLevels::note(const tb::SpritePtr& shown, const std::string& single, const std::string& twice,
                          int shownLevel) {
    if (shown) files_[shown.get()] = {shown, single, twice, shownLevel};
}

tb::SpritePtr StageArtLevels::at(tb::SpriteLibrary& library, const tb::Sprite& shown, int level) const {
    auto it = files_.find(&shown);
    // A sprite made since in the place of one noted is not that one.
    if (it == files_.end() || it->second.shown.lock().get() != &shown || it->second.level == level) return nullptr;
    const std::string& file = level == 2 ? it->second.twice : it->second.single;
    if (file.empty()) return nullptr;
    return library.load(file, {0.5f, 0.5f}, kStagePixelsPerUnit * static_cast<float>(level));
}

const std::vector<std::string>& stageSortingLayers() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v{"backdrop", "backcolour"};
        for (int cat : kit::layerOrder()) {
            if (cat == kit::Background) continue;
            if (cat == kit::Body) v.emplace_back("base");
            v.push_back(stageLayer(cat));
        }
        return v;
    }();
    return names;
}

std::string stageLayer(int category) {
    switch (category) {
        case kit::Bottoms:
            return "pent";
        case kit::Tops:
            return "shirt";
        case kit::Background:
            return "backdrop";
        default:
            return std::string(kit::categorySlug(category));
    }
}

CharacterStage buildCharacterStage(tb::Runtime& rt, GameManager& gm, tb::GameObject* parent) {
    registerLayers(rt);
    Loader loader{rt, rt.services().get<tb::SpriteLibrary>()};
    loader.sharp = rt.screen.height >= kSharpArtHeight;
    CharacterStage stage;
    loader.levels = stage.levels;
    stage.root = &rt.createObject("CharacterStage", parent);

    // Backdrop and its colour wash. The plain backdrops are near white, so a translucent layer in
    // front of them is what shows the chosen background colour.
    stage.backgrounds = &rt.createObject("Backgrounds", stage.root);
    gm.BGs.clear();
    for (const Item& item : items(kFemale, Background)) {
        auto& o = spriteObject(
            rt, "BGs_" + std::to_string(item.option), stage.backgrounds,
            loader.load(artFile(kFemale, Background, item.option, Layer::Main), loader.backgroundStandIn),
            "backdrop", 0);
        o.setActive(false);
        gm.BGs.emplace_back(&o);
    }
    {
        auto wash = placeholder(kScreenW + 80, kScreenH + 80, 80);
        wash->setName("backcolour");
        stage.backColour = &spriteObject(rt, "BackColor", stage.root, wash, "backcolour", 0);
        if (gm.BackColor.size() < 3) gm.BackColor.resize(3);
        gm.BackColor[0] = stage.backColour;
    }

    // The figure is what the layout scales and places; the holders keep their own scale.
    stage.figure = &rt.createObject("StageFigure", stage.root);
    {
        tb::SpritePtr oval;
        const std::string file = kit::uiFile(kit::ui::kStage);
        if (loader.lib && !file.empty() && loader.lib->exists(file)) oval = loader.lib->load(file);
        if (!oval) oval = placeholder(300, 80, 110);
        stage.pedestal = &spriteObject(rt, "Pedestal", stage.figure, oval, "backcolour", 1);
        // The oval is drawn white; the floor's lilac keeps it from vanishing on a pale backdrop.
        stage.pedestal->getComponent<tb::SpriteRenderer>()->setColor(tb::Color::fromBytes(200, 172, 226));
    }
    for (int slot = 0; slot < 5; ++slot) {
        tb::GameObject& holder = rt.createObject("Chr" + std::to_string(slot), stage.figure);
        holder.setActive(false);
        stage.holders.push_back(&holder);
    }

    for (int chr : {kit::kFemale, kit::kMale}) {
        tb::GameObject* holder = stage.holders[static_cast<std::size_t>(chr - 1)];
        auto& base = spriteObject(rt, chr == kit::kFemale ? "BaseFemale" : "BaseMale", holder,
                                  loader.load(kit::baseFile(chr), loader.itemStandIn), "base", 0);
        if (auto* r = base.getComponent<tb::SpriteRenderer>())
            r->setColor(tb::Color::fromBytes(229, 172, 154));
        (chr == kit::kFemale ? gm.BaseFemale : gm.BaseMale) = &base;

        for (int cat : kit::layerOrder()) {
            if (cat == kit::Background) continue;
            const std::string_view name = kit::arrayName(chr, cat);
            ItemArray* array = gm.itemArray(name);
            if (name.empty() || !array) continue;
            array->clear();
            const std::string layer = stageLayer(cat);
            for (const Item& item : items(chr, cat)) {
                const std::string objectName = std::string(name) + "_" + std::to_string(item.option);
                auto& o = spriteObject(
                    rt, objectName, holder,
                    loader.load(artFile(chr, cat, item.option, Layer::Main), loader.itemStandIn), layer, 0);
                if (item.hasChild)
                    spriteObject(
                        rt, objectName + "_child", &o,
                        loader.load(artFile(chr, cat, item.option, Layer::Child), loader.itemStandIn), layer,
                        1);
                o.setActive(false);
                array->emplace_back(&o);
            }
        }
    }

    auto& layout = stage.root->addComponent<StageLayout>();
    layout.figure = stage.figure;
    layout.pedestal = stage.pedestal;
    for (int chr : {kit::kFemale, kit::kMale}) {
        layout.holders.emplace_back(stage.holders[static_cast<std::size_t>(chr - 1)]);
        layout.bases.emplace_back(chr == kit::kFemale ? gm.BaseFemale.get() : gm.BaseMale.get());
    }
    stage.layout = &layout;

    stage.missingPictures = loader.missing;
    if (loader.missing > 0)
        tb::Log::infof("character stage: {} pictures missing, placeholders drawn instead", loader.missing);
    return stage;
}

}  // namespace scenes
