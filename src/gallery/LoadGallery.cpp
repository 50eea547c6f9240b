/*
 * Fills two galleries of saved characters by walking record numbers upwards from 1. For each
 * number the stored path is read into `url`, a short wait follows, and a coroutine then checks the
 * file, draws it into slot `count` and steps on. The small gallery chains these steps until both
 * counters are passed, while the big one ends a request after a single page and keeps `pics` and
 * `pics2` for the next. Because `url`, the numbers and `count` are shared members, just one chain
 * may wait at a time, which `chainRunning_` tracks.
 */
#include "gallery/LoadGallery.h"

#include <cmath>
#include <string>

#include "platform/ui/Input.h"

#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "gallery/CharacterLoadingManager.h"
#include "gallery/ClickPicture.h"
#include "gallery/SavedRecord.h"
#include "gallery/ScrollSnapRect.h"
#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"

using editor::show;

namespace gallery {

// Multiplies the reference scale by the y scale of the object and its parents, stopping before the
// first one with its own canvas; that one factor serves both sides. A 200 by 300 rect under a
// reference scale of 1.5 and one parent scaled 1.2 gives k = 1.8, so 360 by 540.
std::pair<int, int> shownSize(tb::Runtime& rt, tb::GameObject& object) {
    const tb::Rect r = tb::RectTransform::of(object).rect();
    float k = tb::ui::referenceScale(rt);
    // A tall screen scales the gallery's parts up; the picture is cut for the size it is drawn at.
    for (tb::GameObject* o = &object; o && !tb::RectTransform::of(*o).ownCanvas(); o = o->parent())
        k *= o->localScale().y;
    return {static_cast<int>(std::lround(r.width * k)), static_cast<int>(std::lround(r.height * k))};
}

tb::SpritePtr galleryPicture(tb::Runtime& rt, CharacterLoadingManager* cache, const std::string& fullPath,
                             tb::GameObject* shownOn) {
    // The sized picture is tried first. No cache, no target object, a rect that rounds to zero or
    // a null result falls through to the cached entry, and then to decoding the whole file here.
    if (cache && shownOn) {
        const auto [w, h] = shownSize(rt, *shownOn);
        if (tb::SpritePtr sprite = w > 0 && h > 0 ? cache->pictures().picture(fullPath, w, h) : nullptr) {
            // An entry already recorded under this path is left alone; the caller still gets the
            // sprite cut for its own size.
            if (!cache->DoesExist(fullPath)) cache->SaveImage(fullPath, sprite);
            return sprite;
        }
    }
    if (cache && cache->DoesExist(fullPath)) return cache->LoadImage(fullPath);
    tb::TexturePtr texture;
    // The side and pixel limits bound what a file may decode to. A failed read and a failed decode
    // both leave `texture` null and end in the blank picture below.
    if (auto bytes = tb::files::readAll(fullPath))
        if (auto image = tb::decodePng(*bytes, {kPictureMaxSide, kPictureMaxPixels}))
            texture = tb::Texture::fromImage(std::move(*image), displayNameOf(fullPath));
    if (!texture) {
        tb::Log::errorf("the picture {} cannot be read; shown blank", fullPath);
        texture = tb::Texture::create(73, 73, displayNameOf(fullPath));
    }
    tb::SpritePtr sprite = tb::Sprite::create(texture, {0, 0}, 100.0f, displayNameOf(fullPath));
    if (cache) cache->SaveImage(fullPath, sprite);
    return sprite;
}

CharacterLoadingManager* cacheOf(GameManager* gm) {
    if (!gm) return nullptr;
    // Null when the field is empty or holds another type; callers take that to mean working
    // without a cache.
    return dynamic_cast<CharacterLoadingManager*>(gm->_CharacterLoadingManager.get());
}

int recordCounter(tb::Runtime& rt, std::string_view tag) {
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    // This is the highest number to try, not how many records exist, since deleted ones leave
    // gaps. Without a store it is 0, which reads as no records.
    return prefs ? prefs->getInt(counterKey(tag), 0) : 0;
}

void tagClickPictures(tb::GameObject* object, const std::string& recordTag, int number,
                      const std::string& path) {
    if (!object) return;
    for (auto* click : object->getComponents<ClickPicture>()) {
        click->name = recordTag;
        click->Number = number;
        click->path = path;
    }
}

}  // namespace gallery

namespace gallery {
namespace {
// A picture taken on a tall 1792-pixel screen is a narrow portrait: its slot keeps its height and
// takes the screen's shape, instead of a fixed size from another scene's units.
void fitTallScreenPicture(tb::Runtime& rt, tb::GameObject& picture) {
    auto& rect = tb::RectTransform::of(picture);
    const tb::Vec2 size = rect.sizeDelta();
    // The casts matter: integer division would give 0 for a portrait screen. At 828 by 1792 the
    // aspect is about 0.462, so a slot 600 high becomes about 277 wide. The height is kept, so
    // fitting the same slot again gives the same size.
    const float aspect =
        static_cast<float>(rt.screen.resolutionWidth) / static_cast<float>(rt.screen.resolutionHeight);
    if (size.y > 0 && aspect > 0) rect.setSizeDelta({size.y * aspect, size.y});
}
}  // namespace
}  // namespace gallery

namespace {

std::string pathFor(tb::Runtime& rt, std::string_view tag, int number) {
    auto* prefs = rt.services().get<tb::PreferenceStore>();
    return prefs ? prefs->getString(gallery::pathKey(tag, number)) : std::string();
}

// A name too long for its label ends in "…" on one line rather than wrapping over the picture.
std::string fittedName(const tb::Text& t, const std::string& text, float width) {
    // A label whose rect has no width yet gives nothing to fit against, so the text is passed on
    // whole.
    if (width <= 0 || t.measure(text).x <= width) return text;
    std::string s = text;
    while (!s.empty()) {
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        // The line before removed UTF-8 continuation bytes, and this removes the byte that leads
        // them, so each round drops one whole character. "Zoé" loses A9, then C3, and is tried as
        // "Zo…", never with half a letter.
        if (!s.empty()) s.pop_back();
        while (!s.empty() && s.back() == ' ') s.pop_back();
        if (t.measure(s + "\u2026").x <= width) return s + "\u2026";
    }
    // Reached when even the ellipsis is wider than the label; it is shown regardless.
    return "\u2026";
}

// The label is found by its position among the children, so reordering them in the scene changes
// which text is set. A missing holder, child or text component is passed over quietly.
void setLabelOf(tb::GameObject* holder, std::size_t child, const std::string& text) {
    tb::GameObject* label = holder ? holder->child(child) : nullptr;
    if (!label) return;
    if (auto* t = label->getComponent<tb::Text>())
        t->setText(fittedName(*t, text, tb::RectTransform::of(*label).rect().width));
}

template <typename T>
T* at(const std::vector<tb::Ref<T>>& a, int i) {
    // The range is checked before the cast, as a negative index would turn into a huge one. The
    // big gallery relies on the null result because it uses one index on several lists that may
    // differ in length.
    return i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)].get() : nullptr;
}

}  // namespace

// ---- shared

GalleryBase::GalleryBase() {
    // CloseGallery is not virtual, so this entry runs the base version. LoadGallery adds its own
    // under the same name afterwards, from its constructor.
    ops_.add("CloseGallery", [this] { CloseGallery(); });
}

void GalleryBase::start() {
    tb::Runtime& rt = runtime();
    rt.targetFrameRate = 60;
    rt.sleepTimeout = -1;  // never dim while the galleries are on screen
}

void GalleryBase::CloseGallery() {
    show(Main.get(), true);
}

// The sex in the file name must match the pass asking, so a path stored under the wrong tag is
// skipped. A true result also means the name parsed, which `fill` builds on.
bool GalleryBase::recordReady(const std::string& full, bool female) const {
    if (!tb::files::exists(full)) return false;
    auto parts = gallery::parsePath(full, gallery::productName(runtime()));
    return parts && parts->female == female;
}

void GalleryBase::stopChain() {
    // The loaders lower the flag as soon as their wait ends, so a raised flag means `chain_` is
    // still waiting. A loader past its wait therefore cannot stop itself from here.
    if (chainRunning_) stopRoutine(chain_);
    chainRunning_ = false;
}

void GalleryBase::startChain(tb::Routine r) {
    // Raised before the start so that it cannot overwrite a change made to the flag during it. An
    // empty handle means nothing will run and lower it later, hence the check below; a flag left
    // up would make the big gallery queue its requests behind nothing.
    chainRunning_ = true;
    chain_ = startRoutine(std::move(r));
    if (!chain_) chainRunning_ = false;
}

// ---- small gallery

LoadGallery1::LoadGallery1() {
    ops_.add("MainCalling", [this] { MainCalling(); });
    ops_.add("CallLoader", [this] { CallLoader(); });
    ops_.add("CallLoader2", [this] { CallLoader2(); });
    ops_.add("updateGaler", [this] { updateGaler(); });
}

void LoadGallery1::hideSlots() {
    for (auto& slot : imgObj) show(slot.get(), false);
}

void LoadGallery1::start() {
    GalleryBase::start();
    hideSlots();
}

void LoadGallery1::MainCalling() {
    tb::Runtime& rt = runtime();
    // A reload replaces a pass still under way; two passes would share the counters.
    stopChain();
    hideSlots();
    count = 0;
    pics = 1;
    // The girls' pass goes on to the boys by itself, so the boys are started from here only when
    // there is no girl counter.
    if (gallery::recordCounter(rt, gallery::kGirlTag) >= 1) {
        show(showLoad.get(), true);
        CallLoader();
    } else if (gallery::recordCounter(rt, gallery::kBoyTag) >= 1) {
        show(showLoad.get(), true);
        CallLoader2();
    } else {
        show(showLoad.get(), false);
    }
}

void LoadGallery1::CallLoader() {
    // The path is fetched now but used after the wait, so nothing else may write `url` in between.
    url = pathFor(runtime(), gallery::kGirlTag, pics);
    startChain(Loader());
}

void LoadGallery1::CallLoader2() {
    url = pathFor(runtime(), gallery::kBoyTag, pics);
    startChain(Loader2());
}

tb::Routine LoadGallery1::Loader() {
    co_await tb::WaitSeconds{0.001};
    // Must come before the next CallLoader or CallLoader2, which raises the flag again for the new
    // routine; lowered later, it would hide that one from stopChain.
    chainRunning_ = false;
    tb::Runtime& rt = runtime();
    const std::string full = gallery::picturePathIn(gallery::dataFolderPath(rt), url);
    if (recordReady(full, true) && count < static_cast<int>(imgObj.size())) {
        fill(full);
        ++count;
    }
    // The number moves on whether or not a slot was filled, while `count` moves only with a filled
    // one. With a counter of 3 and record 2 deleted, records 1 and 3 land in slots 0 and 1.
    ++pics;
    if (pics <= gallery::recordCounter(rt, gallery::kGirlTag)) {
        CallLoader();
    } else if (gallery::recordCounter(rt, gallery::kBoyTag) >= 1) {
        // The boys reuse `pics` from 1, but `count` runs on, so they follow the last girl without
        // a gap.
        pics = 1;
        CallLoader2();
    } else {
        show(showLoad.get(), false);
    }
}

// Same step as Loader for the boys, and the end of the pass: once the number is beyond their
// counter, the loading sign goes away.
tb::Routine LoadGallery1::Loader2() {
    co_await tb::WaitSeconds{0.001};
    chainRunning_ = false;
    tb::Runtime& rt = runtime();
    const std::string full = gallery::picturePathIn(gallery::dataFolderPath(rt), url);
    if (recordReady(full, false) && count < static_cast<int>(imgObj.size())) {
        fill(full);
        ++count;
    }
    ++pics;
    if (pics <= gallery::recordCounter(rt, gallery::kBoyTag))
        CallLoader2();
    else
        show(showLoad.get(), false);
}

// Writes slot `count`, so the caller must raise the count afterwards. Child 1 is the picture and
// child 3 the name label, by position. The slot is shown only after its picture, record and name
// are set, so old contents do not appear.
void LoadGallery1::fill(const std::string& full) {
    tb::Runtime& rt = runtime();
    tb::GameObject* slot = at(imgObj, count);
    if (!slot) return;
    auto parts = gallery::parsePath(full, gallery::productName(rt));
    CharacterLoadingManager* cache = gallery::cacheOf(_GameManager.get());
    tb::GameObject* picture = slot->child(1);
    tb::SpritePtr sprite = gallery::galleryPicture(rt, cache, full, picture);
    if (picture)
        if (auto* img = picture->getComponent<tb::UiImage>()) img->setSprite(sprite);
    if (cache && picture) cache->Add_Small_Gallery_Data(full, picture);
    gallery::tagClickPictures(slot, parts ? parts->recordTag : std::string(), parts ? parts->number : 0,
                              full);
    setLabelOf(slot, 3, parts ? parts->displayName : std::string());
    show(slot, true);
    if (rt.screen.resolutionHeight == 1792 && picture) gallery::fitTallScreenPicture(rt, *picture);
}

void LoadGallery1::updateGaler() {
    stopChain();
    hideSlots();
    count = 0;
    pics = 1;
    // Until the delayed call the gallery stays empty. MainCalling stops any pass and rewinds
    // again, so a reload arriving in the meantime does no harm to the counters.
    invoke("MainCalling", 1);
}

// ---- big gallery

LoadGallery::LoadGallery() {
    ops_.add("MainCalling", [this] { MainCalling(); });
    ops_.add("CallLoader", [this] { CallLoader(); });
    ops_.add("CallLoader2", [this] { CallLoader2(); });
    ops_.add("updateGaler", [this] { updateGaler(); });
    ops_.add("MainCalling2", [this] { MainCalling2(); });
    ops_.add("MainCalling_New", [this] { MainCalling_New(); });
    ops_.add("CloseGallery", [this] { CloseGallery(); });
}

void LoadGallery::start() {
    GalleryBase::start();
    // A request made before this start (the scene's first reload) may already be waiting.
    if (!busy())
        for (auto& page : MainImg) show(page.get(), false);
    tb::Runtime& rt = runtime();
    gm = rt.findWithTag("GameManager");
    sc = editor::find<editor::SoundCues>(rt);
}

void LoadGallery::update() {
    // Only while the big gallery is on screen: its bar does not move while hidden.
    if (!bar || !bar->isActiveAndEnabled()) return;
    if (tb::GameObject* notice = emptyNotice.get()) {
        // An empty list counts as empty only once the loading sign is gone; otherwise the notice
        // would flash up while the first page is being fetched.
        const bool empty = count == 0 && !(showLoad && showLoad->activeSelf());
        if (notice->activeSelf() != empty) notice->setActive(empty);
    }
    const float v = bar->value();
    // The bar's value comes out of layout arithmetic: within a hair of the end counts as the end.
    const bool atEnd = v >= 1.0f - 1e-4f;
    // `loading` true means armed: reaching the end fires one request and disarms. When no page is
    // left the bar stays at the end and the flag stays false, so the request is not repeated every
    // frame.
    if (atEnd && loading) {
        loading = false;
        MainCalling();
    } else if (!atEnd && !loading && !tb::Input::of(runtime()).pointerHeld()) {
        // Armed again only once the swipe that reached the end is over: the page it added moves
        // the view back while the finger still pushes on to the end, and that is no second swipe.
        loading = true;
    }
}

void LoadGallery::MainCalling() {
    tb::Runtime& rt = runtime();
    const int girls = gallery::recordCounter(rt, gallery::kGirlTag);
    const int boys = gallery::recordCounter(rt, gallery::kBoyTag);
    tb::Log::infof("LoadGallery.MainCalling GirlNum {} BoyNum {}", girls, boys);
    // One request at a time: a second chain would move the same counters and show a record twice.
    if (chainRunning_) {
        ++queued_;
        return;
    }
    // Girls come first, then boys from where they stopped. With 2 girls and 1 boy, `pics` 3 and
    // `pics2` 1, the first test fails, the second does too, and the boy is loaded.
    if (girls >= pics)
        CallLoader();
    else if (boys < pics2)
        show(showLoad.get(), false);
    else
        CallLoader2();
}

void LoadGallery::CallLoader() {
    url = pathFor(runtime(), gallery::kGirlTag, pics);
    startChain(Loader());
}

// The boys have a number of their own here because both positions must last from one request to
// the next.
void LoadGallery::CallLoader2() {
    url = pathFor(runtime(), gallery::kBoyTag, pics2);
    startChain(Loader2());
}

// Called with the chain flag already lowered, so MainCalling can start a chain instead of queueing
// the request again.
void LoadGallery::requestDone() {
    if (queued_ > 0) {
        --queued_;
        MainCalling();
    }
}

// A number that cannot be shown is stepped over within the same request. If `pics` is 2 and record
// 2 is deleted, the next step shows record 3 and leaves `pics` at 4.
tb::Routine LoadGallery::Loader() {
    co_await tb::WaitSeconds{0.001};
    chainRunning_ = false;
    tb::Runtime& rt = runtime();
    const std::string full = gallery::picturePathIn(gallery::dataFolderPath(rt), url);
    // A deleted record keeps its number but loses its path: nothing to look for, nothing to report.
    const bool exists = !full.empty() && tb::files::exists(full);
    if (!exists && !full.empty()) tb::Log::infof("file not found{}", full);
    if (exists && recordReady(full, true) && count < static_cast<int>(MainImg.size())) {
        fill(full);
        tb::GameObject* page = at(MainImg, count);
        // The scroll view is the page's grandparent. It is reset after `fill` has made the page
        // active and before `count` moves off it.
        tb::GameObject* view = page && page->parent() ? page->parent()->parent() : nullptr;
        resetSnap(view);
        // Both counters must move before requestDone, which may start the next request at once and
        // read them.
        ++pics;
        ++count;
        show(showLoad.get(), false);
        requestDone();
        co_return;
    }
    ++pics;
    if (pics > gallery::recordCounter(rt, gallery::kGirlTag)) {
        // `pics2` is not rewound, so boys shown by earlier requests are not shown again.
        if (gallery::recordCounter(rt, gallery::kBoyTag) < pics2) {
            show(showLoad.get(), false);
            requestDone();
        } else {
            CallLoader2();
        }
    } else {
        CallLoader();
    }
}

tb::Routine LoadGallery::Loader2() {
    co_await tb::WaitSeconds{0.001};
    chainRunning_ = false;
    tb::Runtime& rt = runtime();
    const std::string full = gallery::picturePathIn(gallery::dataFolderPath(rt), url);
    // Never beyond the pages that exist, whatever the fixed limit says.
    const int capacity = std::min(kMalePageLimit, static_cast<int>(MainImg.size()));
    // `count` includes the girls' pages, so the limit covers both. With 60 slots and 50 girls
    // shown, the boys get slots 50 to 53.
    if (recordReady(full, false) && count < capacity) {
        fill(full);
        tb::GameObject* page = at(MainImg, count);
        tb::GameObject* view = page && page->parent() ? page->parent()->parent() : nullptr;
        resetSnap(view);
        ++pics2;
        ++count;
        show(showLoad.get(), false);
        requestDone();
        co_return;
    }
    ++pics2;
    if (pics2 <= gallery::recordCounter(rt, gallery::kBoyTag)) {
        CallLoader2();
    } else {
        show(showLoad.get(), false);
        requestDone();
    }
}

// One index, `count`, ties together the picture, edit button, label holder and page, so the four
// lists must be in the same order. Entries missing from a shorter list are skipped. The caller
// raises `count` afterwards.
void LoadGallery::fill(const std::string& full) {
    tb::Runtime& rt = runtime();
    auto parts = gallery::parsePath(full, gallery::productName(rt));
    CharacterLoadingManager* cache = gallery::cacheOf(_GameManager.get());
    tb::UiImage* picture = at(imgMain, count);
    tb::SpritePtr sprite =
        gallery::galleryPicture(rt, cache, full, picture ? &picture->gameObject() : nullptr);
    if (picture) picture->setSprite(sprite);
    if (cache && picture) cache->Add_Big_Gallery_Data(full, &picture->gameObject());
    const std::string tag = parts ? parts->recordTag : std::string();
    const int number = parts ? parts->number : 0;
    if (picture) gallery::tagClickPictures(&picture->gameObject(), tag, number, full);
    gallery::tagClickPictures(at(MainEdit, count), tag, number, full);
    setLabelOf(at(imgObj, count), 3, parts ? parts->displayName : std::string());
    tb::GameObject* page = at(MainImg, count);
    show(page, true);
    if (rt.screen.resolutionHeight == 1792 && page) gallery::fitTallScreenPicture(rt, *page);
}

void LoadGallery::resetSnap(tb::GameObject* scrollView) {
    if (!scrollView) return;
    if (auto* snap = scrollView->getComponent<ScrollSnapRect>()) snap->Reset();
}

void LoadGallery::updateGaler() {
    tb::Log::info("LoadGallery.updateGaler");
    // A request already waiting for its frame would fill the first page with whatever number it
    // was asked for and count on from the rewound counters, showing a record twice: drop it.
    stopChain();
    // A stopped chain never reaches requestDone, and requests queued behind it belong to the old
    // listing, so they are dropped before the new one is made.
    queued_ = 0;
    for (auto& page : MainImg) show(page.get(), false);
    if (auto* g = _GameManager.get()) resetSnap(g->scroll.get());
    pics = 1;
    pics2 = 1;
    count = 0;
    // Refill from number 1 at once; an empty gallery could only be refilled by a drag past its end.
    MainCalling();
}

// Hides the pages but, unlike updateGaler, rewinds nothing: the request goes on from the current
// numbers and slot.
void LoadGallery::MainCalling2() {
    for (auto& page : MainImg) show(page.get(), false);
    MainCalling();
}

void LoadGallery::MainCalling_New() {
    tb::Runtime& rt = runtime();
    updateGaler();  // empties, rewinds and asks for page 1
    for (auto& slot : imgObj) show(slot.get(), false);
    const bool any = gallery::recordCounter(rt, gallery::kGirlTag) >= 1 ||
                     gallery::recordCounter(rt, gallery::kBoyTag) >= 1;
    // Asked after updateGaler, which has started the chain by now if there was something to load.
    // The loader takes the sign down when it ends.
    show(showLoad.get(), any && busy());
}

void LoadGallery::CloseGallery() {
    editor::playSound(runtime(), sc, "ButtonClickPlay");
    GalleryBase::CloseGallery();
}
