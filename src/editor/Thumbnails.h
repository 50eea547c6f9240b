#pragma once
// The three kinds of item thumbnail. Each hands its item number to the editor's OptionNum and
// asks for the replacement, exactly as the category's own operations would.
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"

// Writes `option` into the GameManager found on `gameManager` (or by tag) and calls Replacement.
// Logs and does nothing when there is no editor.
void selectItem(tb::Runtime& rt, tb::Ref<tb::GameObject>& gameManager, int option);

// Selects its item on a tap and moves the shared selection ring under itself.
class ActiveSelectionImage : public tb::Behaviour, public tb::IPointerClickHandler {
  public:
    tb::Ref<tb::GameObject> circle;       // the selection ring, shared by the thumbnails
    int myNumber = 0;                     // the item's option number
    tb::Ref<tb::GameObject> GameManager;  // found by tag

    void start() override;
    void onPointerClick(tb::PointerEventData& e) override;
    // What a tap does (the script mode and tests call it directly too).
    void click();
    std::string_view typeName() const override { return "ActiveSelectionImage"; }
};

// A button thumbnail: its click is bound to OnClickButton with the item number.
class SelectionImage : public tb::Behaviour {
  public:
    SelectionImage();
    tb::Ref<tb::GameObject> GameManager;  // found by tag

    void start() override;
    void OnClickButton(int myNumber);
    std::string_view typeName() const override { return "SelectionImage"; }
};

// A thumbnail that is dragged to the right to select its item.
class MoveSelection : public tb::Behaviour,
                      public tb::IBeginDragHandler,
                      public tb::IDragHandler,
                      public tb::IEndDragHandler {
  public:
    // How far right of where it started the thumbnail must end, in world units (screen pixels
    // on an overlay canvas).
    static constexpr float kSelectDistance = 125;

    int myNumber = 0;
    tb::Ref<tb::GameObject> GameManager;  // found by tag
    tb::Vec3 startPos;                    // where the drag began

    void start() override;
    void onBeginDrag(tb::PointerEventData& e) override;
    void onDrag(tb::PointerEventData& e) override;
    void onEndDrag(tb::PointerEventData& e) override;
    // The same steps with the position given directly (x, y of the thumbnail's position).
    void beginDrag();
    void dragTo(tb::Vec3 position);
    void endDrag();
    std::string_view typeName() const override { return "MoveSelection"; }
};
