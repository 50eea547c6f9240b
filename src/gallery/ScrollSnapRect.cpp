/*
 * Turns a scroll view into a pager that comes to rest on whole pages. setup() counts the active
 * children of the content, places them in a row or column and stores the content position that
 * shows each one; jumps, glides and nearest-page searches all read that list, so it must be
 * rebuilt through a reset when pages come or go. Arrows and finished drags only choose a target,
 * and update() moves the content there frame by frame. currentPage_ holds the chosen target, not
 * what is on view during a glide.
 */
#include "gallery/ScrollSnapRect.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

// ResetFromDelete() refers to "Reset" by its string, so a renamed operation has to change there
// too.
ScrollSnapRect::ScrollSnapRect() {
    ops_.add("Reset", [this] { Reset(); });
    ops_.add("Reset_AfterDelete", [this] { Reset_AfterDelete(); });
    ops_.add("ResetFromDelete", [this] { ResetFromDelete(); });
    ops_.add("NextScreen", [this] { NextScreen(); });
    ops_.add("PreviousScreen", [this] { PreviousScreen(); });
}

// Looked up afresh on each call and null when the object has no scroll view, which is why callers
// test it.
tb::ScrollRect* ScrollSnapRect::scroll() const {
    return gameObject().getComponent<tb::ScrollRect>();
}

tb::Vec2 ScrollSnapRect::contentPosition() const {
    tb::ScrollRect* s = scroll();
    return s && s->content() ? s->content()->anchoredPosition() : tb::Vec2{};
}

void ScrollSnapRect::setContentPosition(tb::Vec2 p) {
    tb::ScrollRect* s = scroll();
    if (!s || !s->content()) return;
    // The content moves first, because the normalized position given to the bar below is read from
    // the scroll view afterwards.
    s->content()->setAnchoredPosition(p);
    // The scroll area moves its bar only for moves of its own; the arrows and the big gallery's
    // loading read the bar, so it follows the glide too.
    if (auto* bar = gameObject().getComponentInChildren<tb::Scrollbar>(true))
        bar->setValueWithoutNotify(horizontal_ ? s->horizontalNormalizedPosition()
                                               : s->verticalNormalizedPosition());
}

void ScrollSnapRect::start() {
    setup();
    // Only the first start marks its icon; a reset leaves the marking to what follows.
    if (showPageSelection_) setPageSelection(startingPage < pageCount_ ? std::max(startingPage, 0) : 0);
}

// Shared by the first start and the resets. An inactive child is no page, and layoutPages() must
// skip the same ones, or the content's size and the stored positions would disagree.
void ScrollSnapRect::setup() {
    tb::ScrollRect* s = scroll();
    tb::RectTransform* content = s ? s->content() : nullptr;
    pageCount_ = 0;
    if (content) {
        const auto& kids = content->gameObject().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) pageCount_ += (*it)->activeSelf();
    }
    tb::Log::infof("ScrollSnapRect pages {}", pageCount_);
    if (s && s->horizontal && !s->vertical) {
        horizontal_ = true;
    } else if (s && !s->horizontal && s->vertical) {
        horizontal_ = false;
    } else {
        tb::Log::info("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        horizontal_ = true;
    }
    // The order matters: SetPage() clamps against the positions that layoutPages() has just
    // stored.
    layoutPages();
    SetPage(startingPage);
    initPageSelection();
}

// Centres the pages around the content's middle. Three pages 800 wide give size 2400, half 1200
// and halfPage 400, so the children stand at -800, 0 and 800. A column runs the other way, from
// 800 at the top down to -800.
void ScrollSnapRect::layoutPages() {
    pagePositions_.clear();
    tb::ScrollRect* s = scroll();
    tb::RectTransform* content = s ? s->content() : nullptr;
    if (!content) return;
    const tb::Vec2 own = tb::RectTransform::of(gameObject()).size();
    const int page = static_cast<int>(horizontal_ ? own.x : own.y);  // whole units
    // A drag as long as a whole page no longer counts as a quick swipe.
    fastSwipeLimit_ = page;
    const int size = pageCount_ * page;
    const int half = size / 2, halfPage = page / 2;
    if (horizontal_) {
        content->setSizeDelta({static_cast<float>(size), 0});
        content->setAnchoredPosition({static_cast<float>(half), 0});
    } else {
        content->setSizeDelta({0, static_cast<float>(size)});
        content->setAnchoredPosition({0, static_cast<float>(half)});
    }
    int i = 0;
    for (auto* child : content->gameObject().children()) {
        if (!child->activeSelf()) continue;
        const float at = horizontal_ ? static_cast<float>(i * page - half + halfPage)
                                     : static_cast<float>(half - halfPage - i * page);
        const tb::Vec2 pos = horizontal_ ? tb::Vec2{at, 0} : tb::Vec2{0, at};
        tb::RectTransform::of(*child).setAnchoredPosition(pos);
        // The content has to move opposite to a child's offset to bring it into view: the child at
        // -800 is shown with the content at 800.
        pagePositions_.push_back({-pos.x, -pos.y});
        ++i;
    }
}

// Gives zero for a page out of range, which is also the real position of the middle page when
// their number is odd, so zero alone does not tell a caller that the page is missing.
tb::Vec2 ScrollSnapRect::snapPosition(int page) const {
    if (page < 0 || page >= static_cast<int>(pagePositions_.size())) return {};
    return pagePositions_[static_cast<std::size_t>(page)];
}

// Jumps without a glide and leaves the icons to the caller. The clamp lets callers pass -1 or one
// past the end; with no pages, currentPage_ stays as it was.
void ScrollSnapRect::SetPage(int page) {
    if (pagePositions_.empty()) return;
    page = std::clamp(page, 0, static_cast<int>(pagePositions_.size()) - 1);
    setContentPosition(pagePositions_[static_cast<std::size_t>(page)]);
    currentPage_ = page;
}

void ScrollSnapRect::LerpToPage(int page) {
    if (pagePositions_.empty()) return;
    page = std::clamp(page, 0, static_cast<int>(pagePositions_.size()) - 1);
    lerpTo_ = pagePositions_[static_cast<std::size_t>(page)];
    lerp_ = true;
    // Set at once rather than on arrival, so a second press of an arrow during the glide goes one
    // page further.
    currentPage_ = page;
    if (tb::ScrollRect* s = scroll()) s->stopMovement();
}

// Compares squared distances, which order the same as real ones. On a tie the lower page wins, and
// with no pages the result is 0.
int ScrollSnapRect::nearestPage() const {
    const tb::Vec2 at = contentPosition();
    int best = 0;
    float bestDist = INFINITY;
    for (std::size_t i = 0; i < pagePositions_.size(); ++i) {
        const tb::Vec2 d{pagePositions_[i].x - at.x, pagePositions_[i].y - at.y};
        const float dist = d.x * d.x + d.y * d.y;
        if (dist < bestDist) {
            bestDist = dist;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void ScrollSnapRect::initPageSelection() {
    showPageSelection_ = false;
    // -1 matches no page, so the next setPageSelection() is not skipped as a repeat.
    previousPageSelectionIndex_ = -1;
    pageSelectionImages_.clear();
    tb::GameObject* holder = pageSelectionIcons.get();
    if (!unselectedPage || !selectedPage || !holder) return;
    // The holder keeps an icon for every page it could get; as many as there are pages show.
    if (static_cast<int>(holder->childCount()) >= pageCount_) {
        // Measured once, before any icon is moved, and then kept. With a single page only the
        // first icon is recentred, so measuring again later would give a wrong gap.
        if (iconSpacing_ == 0 && holder->childCount() >= 2)
            iconSpacing_ = tb::RectTransform::of(*holder->child(1)).anchoredPosition().x -
                           tb::RectTransform::of(*holder->child(0)).anchoredPosition().x;
        for (std::size_t i = 0; i < holder->childCount(); ++i) {
            tb::GameObject* icon = holder->child(i);
            const bool used = static_cast<int>(i) < pageCount_;
            icon->setActive(used);
            // The dots in use stay centred under the pages.
            if (used && iconSpacing_ != 0) {
                auto& r = tb::RectTransform::of(*icon);
                // Four pages with a spacing of 30 put the icons at -45, -15, 15 and 45.
                const float x =
                    (static_cast<float>(i) - static_cast<float>(pageCount_ - 1) / 2) * iconSpacing_;
                r.setAnchoredPosition({x, r.anchoredPosition().y});
            }
        }
    }
    int shown = 0;
    for (auto* c : holder->children()) shown += c->activeSelf();
    // A holder with fewer icons than pages always ends here, so child(i) below stays in range.
    if (shown != pageCount_ || pageCount_ == 0) {
        tb::Log::info("Different count of pages and selection icons - will not show page selection");
        return;
    }
    showPageSelection_ = true;
    for (int i = 0; i < pageCount_; ++i) {
        tb::GameObject* icon = holder->child(static_cast<std::size_t>(i));
        auto* img = icon ? icon->getComponent<tb::UiImage>() : nullptr;
        if (!img)
            tb::Log::infof("Page selection icon at position {} is missing Image component", i);
        else {
            img->setSprite(unselectedPage);
            img->setNativeSize();
        }
        // A missing image is stored as null to keep the list's indices equal to page numbers.
        pageSelectionImages_.emplace_back(img);
    }
}

// Touches just the icon left and the icon entered. Both lookups tolerate an index without an
// image, such as the initial -1.
void ScrollSnapRect::setPageSelection(int page) {
    if (!showPageSelection_ || page == previousPageSelectionIndex_) return;
    auto image = [this](int i) -> tb::UiImage* {
        return i >= 0 && i < static_cast<int>(pageSelectionImages_.size())
                   ? pageSelectionImages_[static_cast<std::size_t>(i)].get()
                   : nullptr;
    };
    if (auto* prev = image(previousPageSelectionIndex_)) {
        prev->setSprite(unselectedPage);
        prev->setNativeSize();
    }
    if (auto* next = image(page)) {
        next->setSprite(selectedPage);
        next->setNativeSize();
    }
    previousPageSelectionIndex_ = page;
}

void ScrollSnapRect::update() {
    if (lerp_) {
        // Each frame covers a share of the distance left: a rate of 10 and a frame of 0.02 s give
        // a fifth. The cap at 1 keeps a long frame from overshooting the target.
        const float t = std::min(decelerationRate * runtime().time().deltaTime, 1.0f);
        tb::Vec2 p = contentPosition();
        p = {p.x + (lerpTo_.x - p.x) * t, p.y + (lerpTo_.y - p.y) * t};
        const float dx = lerpTo_.x - p.x, dy = lerpTo_.y - p.y;
        // Such a glide only creeps closer, so within half a unit (0.25 is the square) it is put
        // exactly on the target and ended.
        if (dx * dx + dy * dy < 0.25f) {
            p = lerpTo_;
            lerp_ = false;
            if (tb::ScrollRect* s = scroll()) s->setVelocity({});
        }
        setContentPosition(p);
        // Marks the page being passed, not the target, so the icons move along with the glide.
        if (showPageSelection_) setPageSelection(nearestPage());
    }
    // The arrows follow the scrollbar under the scroll view.
    // With fewer than two pages neither arrow leads anywhere (an emptied gallery shows none).
    if (auto* bar = gameObject().getComponentInChildren<tb::Scrollbar>(true)) {
        // Counted from the children every frame instead of taken from pageCount_, so a page added
        // or removed since the last setup() already affects the arrows.
        int shownPages = 0;
        if (tb::ScrollRect* s = scroll(); s && s->content())
            for (auto* c : s->content()->gameObject().children()) shownPages += c->activeSelf();
        const float v = bar->value();
        const bool many = shownPages > 1;
        if (auto* n = nextButton.get(); n && n->activeSelf() != (many && v < 1.0f - 1e-4f))
            n->setActive(many && v < 1.0f - 1e-4f);
        if (auto* p = prevButton.get(); p && p->activeSelf() != (many && v > 1e-4f))
            p->setActive(many && v > 1e-4f);
    }
}

// Replaces startingPage, so the value set before is lost. Five pages give 3, the fourth page; one
// page gives -1, which SetPage() raises to 0. With none, SetPage() does nothing and currentPage_
// keeps the 0 set here.
void ScrollSnapRect::Reset() {
    lerp_ = false;
    dragging_ = false;
    showPageSelection_ = false;
    currentPage_ = 0;
    tb::Log::info("reset start");
    tb::ScrollRect* s = scroll();
    int pages = 0;
    if (s && s->content())
        for (auto* c : s->content()->gameObject().children())
            if (c->activeSelf()) {
                tb::Log::info(c->name());
                ++pages;
            }
    // After each page added the view stands on the last page but one, off the scrollbar's end,
    // so reaching the end again asks for the next one.
    startingPage = pages - 2;
    setup();
    if (showPageSelection_) setPageSelection(currentPage_);
}

void ScrollSnapRect::Reset_AfterDelete() {
    lerp_ = false;
    dragging_ = false;
    showPageSelection_ = false;
    tb::Log::info("reset start");
    // Stays where the user was. If the last of five pages (index 4) is gone, SetPage() clamps to
    // 3, the new last one, and the icon is marked from that corrected value.
    startingPage = currentPage_;
    setup();
    if (showPageSelection_) setPageSelection(currentPage_);
}

void ScrollSnapRect::ResetFromDelete() {
    invoke("Reset", 0.5);
}

// On the last page the clamp in LerpToPage() makes this a glide to the same page.
void ScrollSnapRect::NextScreen() {
    tb::Log::info("page next");
    LerpToPage(currentPage_ + 1);
}

void ScrollSnapRect::PreviousScreen() {
    tb::Log::info("page previouse");
    LerpToPage(currentPage_ - 1);
}

void ScrollSnapRect::onInitializePotentialDrag(tb::PointerEventData& e) {
    if (tb::ScrollRect* s = scroll()) s->onInitializePotentialDrag(e);
}

void ScrollSnapRect::onBeginDrag(tb::PointerEventData& e) {
    // The drag takes over from a glide under way; otherwise update() would keep pulling the
    // content towards the old target.
    lerp_ = false;
    dragging_ = false;
    if (tb::ScrollRect* s = scroll()) s->onBeginDrag(e);
}

void ScrollSnapRect::onDrag(tb::PointerEventData& e) {
    if (tb::ScrollRect* s = scroll()) s->onDrag(e);
    // The swipe is timed and measured from the first drag event, after the scroll view has handled
    // it. Unscaled time keeps the threshold the same when game time is slowed or paused.
    if (!dragging_) {
        dragging_ = true;
        timeStamp_ = runtime().time().unscaledTime;
        startPosition_ = contentPosition();
    } else if (showPageSelection_) {
        setPageSelection(nearestPage());
    }
}

void ScrollSnapRect::onEndDrag(tb::PointerEventData& e) {
    if (tb::ScrollRect* s = scroll()) s->onEndDrag(e);
    const tb::Vec2 at = contentPosition();
    // Positive means towards the next page in both directions: stored positions fall from page to
    // page in a row and rise in a column. In a row, going from 100 to -20 gives 120.
    const float moved = horizontal_ ? startPosition_.x - at.x : at.y - startPosition_.y;
    const float distance = std::fabs(moved);
    // A short, quick swipe turns one page from currentPage_ even if the nearest page is still the
    // old one. A slow, tiny or page-long drag settles on the nearest page, as does one that ended
    // without a drag event.
    if (dragging_ && runtime().time().unscaledTime - timeStamp_ < fastSwipeThresholdTime &&
        distance > static_cast<float>(fastSwipeThresholdDistance) &&
        distance < static_cast<float>(fastSwipeLimit_)) {
        if (moved > 0)
            NextScreen();
        else
            PreviousScreen();
    } else {
        LerpToPage(nearestPage());
    }
    dragging_ = false;
}
