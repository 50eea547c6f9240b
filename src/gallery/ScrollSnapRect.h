#pragma once
// Page snapping for the big gallery's scroll area: the shown children of the content are pages
// one view wide (or high); a drag ends on the nearest page, a quick flick on the next one, and
// page icons and arrows follow. Put it on the scroll area's object before the ScrollRect: it
// takes the drag and passes it on.
#include <string_view>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"
#include "platform/ui/EventSystem.h"

namespace tb {
class ScrollRect;
class RectTransform;
class UiImage;
class Scrollbar;
}  // namespace tb

class ScrollSnapRect : public tb::Behaviour,
                       public tb::IInitializePotentialDragHandler,
                       public tb::IBeginDragHandler,
                       public tb::IDragHandler,
                       public tb::IEndDragHandler {
  public:
    ScrollSnapRect();

    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;
    float decelerationRate = 10;
    tb::Ref<tb::GameObject> prevButton, nextButton;
    tb::SpritePtr unselectedPage, selectedPage;
    tb::Ref<tb::GameObject> pageSelectionIcons;

    void start() override;
    void update() override;
    std::string_view typeName() const override { return "ScrollSnapRect"; }

    void Reset();
    void Reset_AfterDelete();
    void ResetFromDelete();
    void NextScreen();
    void PreviousScreen();
    void LerpToPage(int page);
    void SetPage(int page);

    int pageCount() const { return pageCount_; }
    int currentPage() const { return currentPage_; }
    bool gliding() const { return lerp_; }
    bool horizontal() const { return horizontal_; }
    int selectedIcon() const { return previousPageSelectionIndex_; }
    // Where the content sits when page i is in view.
    tb::Vec2 snapPosition(int page) const;
    int nearestPage() const;

    void onInitializePotentialDrag(tb::PointerEventData& e) override;
    void onBeginDrag(tb::PointerEventData& e) override;
    void onDrag(tb::PointerEventData& e) override;
    void onEndDrag(tb::PointerEventData& e) override;

  private:
    void setup();
    void layoutPages();
    void initPageSelection();
    void setPageSelection(int page);
    tb::Vec2 contentPosition() const;
    void setContentPosition(tb::Vec2 p);
    tb::ScrollRect* scroll() const;

    int pageCount_ = 0;
    int currentPage_ = 0;
    std::vector<tb::Vec2> pagePositions_;
    bool lerp_ = false;
    tb::Vec2 lerpTo_;
    bool dragging_ = false;
    double timeStamp_ = 0;
    tb::Vec2 startPosition_;
    int fastSwipeLimit_ = 0;
    bool horizontal_ = true;
    bool showPageSelection_ = false;
    int previousPageSelectionIndex_ = -1;
    float iconSpacing_ = 0;  // between neighbouring icons, from the scene's layout
    std::vector<tb::Ref<tb::UiImage>> pageSelectionImages_;
};
