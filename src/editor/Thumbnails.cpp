/*
 * Turns taps, button clicks and drags on item thumbnails into an item choice, and lays tinted
 * copies of the items over their thumbnails. The three input components end in selectItem, which
 * works on the object tagged GameManager. ThumbnailColours runs the other way: on update it reads
 * the colour from the item's own renderer through kept, and preview copies it to the overlays
 * without touching the item or the choice.
 */
#include "editor/Thumbnails.h"

#include <algorithm>

#include "editor/GameManager.h"
#include "kit/Catalogue.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

void selectItem(tb::Runtime& rt, tb::Ref<tb::GameObject>& gameManager, int option) {
    // The search by tag runs only while the reference is empty; the result is stored in the
    // caller's own reference, so its next selection can skip the search.
    if (!gameManager) gameManager = rt.findWithTag("GameManager");
    auto* gm = gameManager ? gameManager->getComponent<GameManager>() : nullptr;
    if (!gm) {
        tb::Log::infof("item {} not selected: no GameManager in this scene", option);
        return;
    }
    // The number has to be in place before the call, since Replacement takes no argument.
    gm->OptionNum = option;
    gm->Replacement();
}

// ---- tap

void ActiveSelectionImage::start() {
    GameManager = runtime().findWithTag("GameManager");
}

void ActiveSelectionImage::onPointerClick(tb::PointerEventData&) {
    click();
}

void ActiveSelectionImage::click() {
    tb::Log::infof("{} Was Clicked.", gameObject().name());
    if (circle) {
        // Position and scale are set after the change of parent, so they count relative to this
        // thumbnail and the ring looks the same wherever it was before.
        circle->setParent(&gameObject(), false);
        circle->setLocalPosition({0, 0, 0});
        circle->setLocalScale({0.4f, 0.4f, 0.4f});
    }
    selectItem(runtime(), GameManager, myNumber);
}

// ---- button

SelectionImage::SelectionImage() {
    ops_.addInt("OnClickButton", [this](int n) { OnClickButton(n); });
}

void SelectionImage::start() {
    GameManager = runtime().findWithTag("GameManager");
}

void SelectionImage::OnClickButton(int myNumber) {
    selectItem(runtime(), GameManager, myNumber);
}

// ---- drag

void MoveSelection::start() {
    GameManager = runtime().findWithTag("GameManager");
}

void MoveSelection::beginDrag() {
    // endDrag measures from this point and returns to it, so a drag has to begin here.
    startPos = gameObject().worldPosition();
}

void MoveSelection::dragTo(tb::Vec3 position) {
    gameObject().setWorldPosition(position);
}

void MoveSelection::endDrag() {
    // Strictly more than the distance: a drag of exactly 125 is still a hesitation.
    if (gameObject().worldPosition().x > startPos.x + kSelectDistance)
        selectItem(runtime(), GameManager, myNumber);
    // The thumbnail goes back whether or not it selected. The test comes first because this line
    // wipes out the distance: from x = 200 the item is chosen beyond 325, and movement in y does
    // not count.
    gameObject().setWorldPosition(startPos);
}

void MoveSelection::onBeginDrag(tb::PointerEventData&) {
    beginDrag();
}

void MoveSelection::onDrag(tb::PointerEventData& e) {
    // The pointer is in screen pixels; the thumbnail follows it in its canvas's world space.
    tb::Vec3 p = startPos;
    // Without a root canvas p stays at startPos, so the thumbnail does not move and the drag
    // cannot select.
    if (auto* canvas = tb::RectTransform::of(gameObject()).rootCanvas()) {
        tb::Vec2 c = canvas->screenToCanvas(e.position);
        tb::Vec3 w = canvas->gameObject().worldMatrix().transformPoint({c.x, c.y, 0});
        p = {w.x, w.y, startPos.z};
    }
    dragTo(p);
}

void MoveSelection::onEndDrag(tb::PointerEventData&) {
    endDrag();
}

// ---- colour previews

namespace {

// The part of a sprite's full rect that it draws, as fractions of the full rect (x right, y down).
struct Drawn {
    // The edges start inside out, so the first sprite added replaces them, and a Drawn that took
    // no sprite reports empty.
    float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void add(const tb::Sprite& s) {
        // Sprites without area are skipped, which also keeps the divisions below from dividing by
        // zero.
        if (s.rect().empty() || s.fullWidth() <= 0 || s.fullHeight() <= 0) return;
        const float fw = static_cast<float>(s.fullWidth()), fh = static_cast<float>(s.fullHeight());
        // Grows the area to cover both tones. A sprite 400 wide, trimmed at 100 with 200 drawn,
        // gives x from 0.25 to 0.75.
        x0 = std::min(x0, s.trimX() / fw), y0 = std::min(y0, s.trimY() / fh);
        x1 = std::max(x1, (s.trimX() + s.rect().w) / fw), y1 = std::max(y1, (s.trimY() + s.rect().h) / fh);
    }
};

tb::SpriteRenderer* rendererOf(tb::GameObject* o) {
    return o ? o->getComponent<tb::SpriteRenderer>() : nullptr;
}

// Reuses the named overlay or makes a centred one. It takes no raycasts, so taps still reach the
// tile under it.
tb::GameObject& overlay(tb::Runtime& rt, tb::GameObject& parent, const std::string& name) {
    if (tb::GameObject* o = parent.findDescendant(name)) return *o;
    tb::GameObject& o = rt.createObject(name, &parent);
    tb::RectTransform::of(o).setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    o.addComponent<tb::UiImage>().setRaycastTarget(false);
    return o;
}

}  // namespace

tb::GameObject* ThumbnailColours::itemObject(int option) {
    if (!GameManager) GameManager = runtime().findWithTag("GameManager");
    // The word class is needed because the member GameManager hides the type of the same name.
    auto* gm = GameManager ? GameManager->getComponent<class GameManager>() : nullptr;
    ItemArray* items = gm ? gm->itemArray(character, category) : nullptr;
    if (!items || option < 0 || option >= static_cast<int>(items->size())) return nullptr;
    return (*items)[static_cast<std::size_t>(option)].get();
}

std::optional<tb::Color> ThumbnailColours::kept(int option) {
    const kit::ChoiceRule& rule = kit::choiceRule(character, category);
    // A rule that whitens the item or resets its code would not keep the tint, so there is no
    // colour to show.
    if (rule.whiten != kit::Whiten::None || rule.resetsCode) return std::nullopt;
    const auto& catalogue = kit::items(character, category);
    if (option < 0 || option >= static_cast<int>(catalogue.size()) ||
        !catalogue[static_cast<std::size_t>(option)].colourable)
        return std::nullopt;
    tb::GameObject* item = itemObject(option);
    tb::SpriteRenderer* r = rendererOf(item);
    if (!r) return std::nullopt;
    // The second tone counts too: two-tone hair takes its colour there as well.
    tb::Color c = r->color();
    // A channel of 0.999 or more counts as full, so a tiny rounding error is not taken for a tint.
    // The first child is asked only when the item itself is white.
    if (c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f && item->childCount() > 0)
        if (tb::SpriteRenderer* second = rendererOf(item->child(0))) c = second->color();
    if (c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f) return std::nullopt;
    return c;
}

void ThumbnailColours::preview(tb::UiImage& picture, tb::GameObject* item, bool on) {
    tb::GameObject& tile = picture.gameObject();
    tb::GameObject* second = item && item->childCount() > 0 ? item->child(0) : nullptr;
    tb::SpriteRenderer* r = rendererOf(item);
    tb::SpriteRenderer* r2 = rendererOf(second);
    // The overlays are switched off rather than removed, so place can find and reuse them when a
    // colour returns.
    if (!on || !r || !r->sprite()) {
        for (const char* name : {"Tint", "Tint2"})
            if (tb::GameObject* o = tile.findDescendant(name)) o->setActive(false);
        return;
    }
    Drawn drawn;
    drawn.add(*r->sprite());
    if (r2 && r2->sprite()) drawn.add(*r2->sprite());
    if (drawn.empty()) return;
    // In tile units: the full rect scaled so the drawn part fills 0.76 of the tile.
    const tb::Rect box = tb::RectTransform::of(tile).rect();
    const tb::Sprite& s = *r->sprite();
    const float fw = static_cast<float>(s.fullWidth()), fh = static_cast<float>(s.fullHeight());
    const float bw = (drawn.x1 - drawn.x0) * fw, bh = (drawn.y1 - drawn.y0) * fh;
    // The thumbnail's art is made from canvas pixels; the sprite's texels may be finer.
    const float texelsPerCanvas = fw / 400.0f;
    // The smallest of three scales wins. With a tile of 160 by 160 and a sprite of 800 by 800
    // whose middle 400 by 400 is drawn, the first two give 0.304 and the third 2.5, so the drawn
    // part becomes 121.6 wide, which is 0.76 of the tile.
    const float k = std::min({0.76f * box.width / bw, 0.76f * box.height / bh, 5.0f / 160.0f * box.width / texelsPerCanvas});
    const tb::Vec2 size{fw * k, fh * k};
    // Shifts the full rect so that the middle of the drawn part lands on the tile's centre. With
    // fw 400, k 0.5 and x from 0.5 to 1, x is 0.5 * (200 - 300) = -50. The y sign is flipped
    // because the fractions run downwards.
    const tb::Vec2 at{k * (fw / 2 - (drawn.x0 + drawn.x1) / 2 * fw), -k * (fh / 2 - (drawn.y0 + drawn.y1) / 2 * fh)};
    auto place = [&](const char* name, tb::SpriteRenderer* from) {
        tb::GameObject& o = overlay(runtime(), tile, name);
        auto& rect = tb::RectTransform::of(o);
        // Values are written only when they differ, because this runs on each update while a tint
        // is shown.
        if (rect.sizeDelta() != size) rect.setSizeDelta(size);
        if (rect.anchoredPosition() != at) rect.setAnchoredPosition(at);
        auto* img = o.getComponent<tb::UiImage>();
        if (img->sprite() != from->sprite()) img->setSprite(from->sprite());
        const tb::Color c = from->color();
        if (!(img->color() == c)) img->setColor(c);
        if (!o.activeSelf()) o.setActive(true);
    };
    place("Tint", r);
    if (r2 && r2->sprite())
        place("Tint2", r2);
    else if (tb::GameObject* o = tile.findDescendant("Tint2"))
        o->setActive(false);
}

void ThumbnailColours::update() {
    // Only the bar on show updates; most frames change nothing.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        tb::UiImage* img = pictures[i].get();
        if (!img) continue;
        const int option = static_cast<int>(i);
        const bool on = kept(option).has_value();
        // A picture that was never tinted has nothing to hide. One that has an overlay goes on to
        // preview even without a colour, so the old tint is switched off.
        if (!on && !img->gameObject().findDescendant("Tint")) continue;
        preview(*img, itemObject(option), on);
    }
}
