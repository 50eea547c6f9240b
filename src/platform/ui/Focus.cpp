#include "platform/ui/Focus.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/DrawApi.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"

namespace tb {

namespace {

// Above every canvas.
constexpr int kRingOrder = INT_MAX - 16;
// Panels over panels the ring finds its way back through.
constexpr std::size_t kHistory = 8;

// Something a press acts on: a widget that takes clicks (sliders and scrollbars are dragged, so
// they are left to the pointer) or any other click handler.
bool takesPresses(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<Selectable*>(c.get())) {
            if (dynamic_cast<Slider*>(s) || dynamic_cast<Scrollbar*>(s)) continue;
            if (s->interactable()) return true;
            continue;
        }
        if (dynamic_cast<IPointerClickHandler*>(c.get())) return true;
    }
    return false;
}

bool inside(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

// Something on the object that takes the presses at its middle (a lock marker over a thumbnail).
bool coveredByItsOwn(const GameObject& o, Vec2 at) {
    for (GameObject* c : o.children()) {
        if (!c->activeSelf()) continue;
        if (auto* rt = c->getComponent<RectTransform>(); rt && takesPresses(*c) && inside(rt->screenRect(), at))
            return true;
        if (coveredByItsOwn(*c, at)) return true;
    }
    return false;
}

ScrollRect* enclosingScroll(GameObject& o) {
    for (GameObject* p = o.parent(); p; p = p->parent())
        if (auto* s = p->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

Vec2 centreOf(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}


float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Rgba8 rgbaOf(Color c, float coverage) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * coverage)};
}

}  // namespace

FocusManager::FocusManager(Runtime& rt) : rt_(rt) {
    EventSystem::of(rt_);  // its input hook runs first: the field that has the keys is known then
    inputHook_ = rt_.addFrameHook(FramePhase::Input, [this] { process(); });
    animateHook_ = rt_.addFrameHook(FramePhase::Animate, [this] { settle(); });
    drawHook_ = rt_.addFrameHook(FramePhase::Draw, [this] { syncDraw(); });
}

FocusManager::~FocusManager() {
    rt_.removeFrameHook(inputHook_);
    rt_.removeFrameHook(animateHook_);
    rt_.removeFrameHook(drawHook_);
    if (DrawHost* host = rt_.services().get<DrawHost>(); host && host == host_ && drawId_)
        host->removeDrawCallback(drawId_);
}

FocusManager& FocusManager::of(Runtime& rt) {
    if (auto* s = rt.services().get<FocusManager>()) return *s;
    auto fm = std::make_shared<FocusManager>(rt);
    rt.services().set<FocusManager>(fm.get());
    rt.adopt(fm);
    return *fm;
}

// ---- what is in reach

std::optional<Vec2> FocusManager::pressPoint(GameObject& object) const {
    if (!object.activeInHierarchy()) return std::nullopt;
    const auto box = ui::screenRectOf(object);
    if (!box || box->width < 1 || box->height < 1) return std::nullopt;
    const Vec2 c = centreOf(*box);
    const EventSystem& es = EventSystem::of(rt_);
    // Out of a scroll area's view: in reach when the area itself is (focusing scrolls it there).
    if (ScrollRect* scroll = enclosingScroll(object)) {
        const Rect view = scroll->viewport().screenRect();
        if (!inside(view, c)) {
            if (coveredByItsOwn(object, c) || !es.reaches(scroll->viewport().gameObject(), centreOf(view)))
                return std::nullopt;
            return c;
        }
    }
    const Rect screen{0, 0, static_cast<float>(rt_.screen.width), static_cast<float>(rt_.screen.height)};
    if (!inside(screen, c)) return std::nullopt;
    // The press must be the object's own: not covered, and not taken by something on it (a lock
    // marker over a thumbnail is a stop of its own, the thumbnail under it is not).
    const PointerTarget t = es.raycastTopmost(c);
    if (t.handler != &object || !t.interactable) return std::nullopt;
    return c;
}

bool FocusManager::reachable(GameObject& object) const {
    return takesPresses(object) && pressPoint(object).has_value();
}

std::vector<GameObject*> FocusManager::targets() const {
    struct Item {
        GameObject* o;
        Rect r;
    };
    std::vector<Item> items;
    for (Canvas* canvas : EventSystem::of(rt_).canvasesInOrder())
        canvas->forEachShown([&](const Canvas::Visit& v) {
            GameObject& o = v.rt.gameObject();
            if (takesPresses(o) && pressPoint(o)) items.push_back({&o, v.rt.screenRect()});
        });
    // Reading order: rows from the top, left to right in a row. A row is what overlaps its first
    // (topmost) member by half its own height or more, so a small button on a thumbnail's corner
    // comes right after that thumbnail, not before the whole row.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.r.y < b.r.y; });
    std::vector<GameObject*> out;
    std::vector<bool> taken(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (taken[i]) continue;
        const Rect& head = items[i].r;
        std::vector<std::size_t> row;
        for (std::size_t j = i; j < items.size(); ++j) {
            if (taken[j]) continue;
            const Rect& r = items[j].r;
            const float overlap = std::min(r.y + r.height, head.y + head.height) - std::max(r.y, head.y);
            if (j == i || overlap >= 0.5f * std::min(r.height, head.height)) {
                row.push_back(j);
                taken[j] = true;
            }
        }
        std::stable_sort(row.begin(), row.end(),
                         [&](std::size_t a, std::size_t b) { return items[a].r.x < items[b].r.x; });
        for (std::size_t k : row) out.push_back(items[k].o);
    }
    return out;
}

GameObject* FocusManager::focused() const {
    GameObject* f = focused_.get();
    return f && reachable(*f) ? f : nullptr;
}

// ---- moving and pressing

void FocusManager::changed() {
    rt_.markChanged();
}

void FocusManager::focus(GameObject* object) {
    if (!object) return;
    if (ui::scrollIntoView(*object)) EventSystem::of(rt_).layoutAll();
    focused_ = object;
    ringShown_ = true;
    placedByPlayer_ = true;
    changed();
}

void FocusManager::hideRing() {
    if (!ringShown_) return;
    ringShown_ = false;
    changed();
}

bool FocusManager::step(int direction) {
    const auto list = targets();
    if (list.empty()) return false;
    GameObject* current = focused_.get();
    const auto it = std::find(list.begin(), list.end(), current);
    // The ring comes back where it was before the pointer hid it.
    if (!ringShown_ && it != list.end()) {
        focus(current);
        return true;
    }
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    std::ptrdiff_t next = 0;
    if (it == list.end())
        next = direction >= 0 ? 0 : n - 1;
    else
        next = ((it - list.begin()) + (direction >= 0 ? 1 : -1) + n) % n;
    focus(list[static_cast<std::size_t>(next)]);
    return true;
}

bool FocusManager::moveToward(Vec2 direction) {
    GameObject* current = focused();
    if (!current || !ringShown_) return step(1);
    const auto from = ui::screenRectOf(*current);
    if (!from) return step(1);
    const Vec2 c = centreOf(*from);
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!(len > 0)) return false;
    const Vec2 d{direction.x / len, direction.y / len};
    GameObject* best = nullptr;
    float bestScore = 0;
    // Within the cone that way first (no more than three times as far off to the side as ahead);
    // anything ahead at all only when the cone is empty.
    const auto list = targets();
    for (int pass = 0; pass < 2 && !best; ++pass)
        for (GameObject* t : list) {
            if (t == current) continue;
            const auto r = ui::screenRectOf(*t);
            if (!r) continue;
            const Vec2 v = centreOf(*r) - c;
            const float along = v.x * d.x + v.y * d.y;
            if (along < 1) continue;
            const float across = std::fabs(v.x * d.y - v.y * d.x);
            if (pass == 0 && across > 3 * along) continue;
            // Straight ahead wins over a little nearer but off to the side.
            const float score = along + 2.5f * across;
            if (!best || score < bestScore) {
                best = t;
                bestScore = score;
            }
        }
    if (!best) return false;
    focus(best);
    return true;
}

bool FocusManager::activate() {
    GameObject* f = ringShown_ ? focused() : nullptr;
    if (!f) return false;
    if (ui::scrollIntoView(*f)) EventSystem::of(rt_).layoutAll();
    const auto p = pressPoint(*f);
    if (!p) return false;
    // A tap, so the press goes the way a player's would: sounds, bindings, selection and all.
    Input::of(rt_).feedTap(*p);
    ownTap_ = *p;
    return true;
}

int FocusManager::addKeyHandler(KeyHandler handler) {
    const int id = nextHandler_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void FocusManager::removeKeyHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void FocusManager::setRingStyle(const FocusRingStyle& style) {
    style_ = style;
    ringScale_ = 0;  // made again at the next draw
    changed();
}

// ---- the frame

void FocusManager::process() {
    EventSystem& es = EventSystem::of(rt_);
    typing_ = es.keysWentToSelected();
    for (const InputEvent& e : Input::of(rt_).frameEvents()) {
        if (e.kind == InputEvent::Kind::PointerDown) {
            if (ownTap_ && e.position == *ownTap_)
                ownTap_.reset();
            else
                hideRing();
            continue;
        }
        if (e.kind != InputEvent::Kind::Key) continue;
        if (typing_) {
            // Tab leaves the field; every other key is its own.
            if (e.key == Key::Tab) {
                es.setSelected(nullptr);
                typing_ = false;
                step((e.mods & kModShift) ? -1 : 1);
            }
            continue;
        }
        // A copy: a handler may add or remove handlers.
        const auto handlers = handlers_;
        bool taken = false;
        for (const auto& [id, h] : handlers)
            if (h && h(e)) {
                taken = true;
                break;
            }
        if (!taken) handleKey(e);
    }
}

void FocusManager::handleKey(const InputEvent& e) {
    if (e.mods & kModCtrl) return;
    switch (e.key) {
        case Key::Tab:
            step((e.mods & kModShift) ? -1 : 1);
            break;
        case Key::Left:
            moveToward({-1, 0});
            break;
        case Key::Right:
            moveToward({1, 0});
            break;
        case Key::Up:
            moveToward({0, -1});
            break;
        case Key::Down:
            moveToward({0, 1});
            break;
        case Key::Return:
        case Key::Space:
            activate();
            break;
        default:
            break;
    }
}

void FocusManager::settle() {
    if (!ringShown_) return;
    GameObject* f = focused();
    if (!f) {
        // What had the ring went away. When a panel closed, the ring goes back to where it was
        // before the panel opened; when one opened (or a screen changed), to its first thing.
        GameObject* back = nullptr;
        while (!history_.empty() && !back) {
            GameObject* h = history_.back().get();
            history_.pop_back();
            if (h && reachable(*h)) back = h;
        }
        if (!back) {
            const auto list = targets();
            if (list.empty()) {
                if (focused_) {
                    focused_ = nullptr;
                    changed();
                }
                return;
            }
            if (focused_) history_.emplace_back(focused_.get());
            if (history_.size() > kHistory) history_.erase(history_.begin());
            back = list.front();
        }
        focused_ = back;
        f = back;
        placedByPlayer_ = false;
        changed();
    }
    const auto r = ui::screenRectOf(*f);
    if (r && !(*r == lastDrawn_)) changed();
}

void FocusManager::syncDraw() {
    DrawHost* host = rt_.services().get<DrawHost>();
    if (host == host_) return;
    if (host_ && drawId_ && host_ == host) host_->removeDrawCallback(drawId_);
    host_ = host;
    drawId_ = 0;
    if (!host_) return;
    DrawSlot slot;
    slot.kind = DrawSlot::Kind::ScreenOverlay;
    slot.order = kRingOrder;
    drawId_ = host_->addDrawCallback(slot, [this](DrawContext& ctx) { draw(ctx); });
}

// The ring's art: a rounded square of the bands, cut into corners and one-texel edge slices that
// stretch along the sides, so one small texture rings a box of any size.
void FocusManager::buildRing(float scale, float outerRadius) {
    ringScale_ = scale;
    ringRadius_ = outerRadius;
    const float e = style_.edgeWidth * scale, b = style_.bandWidth * scale;
    const float thick = 2 * e + b;
    const float radius = std::max(outerRadius, thick + 1);
    const int c = static_cast<int>(std::ceil(radius)) + 1;
    ringCorner_ = static_cast<float>(c);
    const int size = 2 * c + 1;
    Image img(size, size);
    const float half = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Depth inside the rounded square's outline, from its signed distance.
            const float px = std::fabs(x + 0.5f - half) - (half - radius);
            const float py = std::fabs(y + 0.5f - half) - (half - radius);
            const float ox = std::max(px, 0.0f), oy = std::max(py, 0.0f);
            const float dist = std::sqrt(ox * ox + oy * oy) + std::min(std::max(px, py), 0.0f) - radius;
            const float depth = -dist;
            const float coverage = clamp01(depth + 0.5f) - clamp01(depth - thick + 0.5f);
            if (coverage <= 0) continue;
            const float inBand = clamp01(std::min(depth - e, e + b - depth) + 0.5f);
            const Color col{style_.edge.r + (style_.band.r - style_.edge.r) * inBand,
                            style_.edge.g + (style_.band.g - style_.edge.g) * inBand,
                            style_.edge.b + (style_.band.b - style_.edge.b) * inBand,
                            style_.edge.a + (style_.band.a - style_.edge.a) * inBand};
            img.setPixel(x, y, rgbaOf(col, coverage));
        }
    auto tex = Texture::fromImage(std::move(img), "focus-ring");
    corners_[0] = Sprite::create(tex, IntRect{0, 0, c, c});
    corners_[1] = Sprite::create(tex, IntRect{c + 1, 0, c, c});
    corners_[2] = Sprite::create(tex, IntRect{c + 1, c + 1, c, c});
    corners_[3] = Sprite::create(tex, IntRect{0, c + 1, c, c});
    edges_[0] = Sprite::create(tex, IntRect{c, 0, 1, c});      // top
    edges_[1] = Sprite::create(tex, IntRect{c + 1, c, c, 1});  // right
    edges_[2] = Sprite::create(tex, IntRect{c, c + 1, 1, c});  // bottom
    edges_[3] = Sprite::create(tex, IntRect{0, c, c, 1});      // left
}

void FocusManager::draw(DrawContext& ctx) {
    GameObject* f = ringShown_ ? focused() : nullptr;
    if (!f) {
        lastDrawn_ = {};
        return;
    }
    const auto box = ui::screenRectOf(*f);
    if (!box) return;
    lastDrawn_ = *box;
    float scale = 1;
    if (auto* rt = f->getComponent<RectTransform>())
        if (Canvas* canvas = rt->rootCanvas()) scale = canvas->scaleFactor();
    scale = std::max(0.5f, scale);
    const float out = style_.gap * scale + (2 * style_.edgeWidth + style_.bandWidth) * scale;
    const float x0 = box->x - out, y0 = box->y - out;
    const float x1 = box->x + box->width + out, y1 = box->y + box->height + out;
    const auto* shape = f->getComponent<FocusShape>();
    // Whole pixels, so a ring made for one box serves the next of about its size.
    const float radius = std::round(shape && shape->round ? std::min(x1 - x0, y1 - y0) / 2 : style_.radius * scale);
    if (std::fabs(scale - ringScale_) > 0.01f || radius != ringRadius_ || !corners_[0]) buildRing(scale, radius);
    const float c = std::min({ringCorner_, (x1 - x0) / 2, (y1 - y0) / 2});
    const Color white{1, 1, 1, 1};
    auto put = [&](const SpritePtr& s, float x, float y, float w, float h) {
        if (s && w > 0 && h > 0) ctx.drawSprite(*s, ScreenQuad::fromRect({x, y, w, h}), white);
    };
    put(corners_[0], x0, y0, c, c);
    put(corners_[1], x1 - c, y0, c, c);
    put(corners_[2], x1 - c, y1 - c, c, c);
    put(corners_[3], x0, y1 - c, c, c);
    put(edges_[0], x0 + c, y0, x1 - x0 - 2 * c, c);
    put(edges_[1], x1 - c, y0 + c, c, y1 - y0 - 2 * c);
    put(edges_[2], x0 + c, y1 - c, x1 - x0 - 2 * c, c);
    put(edges_[3], x0, y0 + c, c, y1 - y0 - 2 * c);
}

}  // namespace tb
