#pragma once
// The three kinds of item thumbnail. Each hands its item number to the editor's OptionNum and
// asks for the replacement, exactly as the category's own operations would.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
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

namespace tb {
class UiImage;
}

// On an item bar: each thumbnail shows the item in the colour a tap would put it on in, where
// choosing an item keeps its tint (the female's tops, bottoms, shoes, hair...). The thumbnail's
// tile stays as it is: the item's own art is laid over it, framed as the thumbnail frames it
// (its drawn area, centred, filling 0.76 of the tile, at most five times enlarged), and tinted.
class ThumbnailColours : public tb::Behaviour {
  public:
    int character = 1, category = 0;
    std::vector<tb::Ref<tb::UiImage>> pictures;  // by option number
    tb::Ref<tb::GameObject> GameManager;         // found by tag

    void update() override;
    // The colour the item of `option` takes when tapped, or nothing when a tap whitens it, it
    // takes no colour or its colour is still white.
    std::optional<tb::Color> kept(int option);
    std::string_view typeName() const override { return "ThumbnailColours"; }

  private:
    tb::GameObject* itemObject(int option);
    void preview(tb::UiImage& picture, tb::GameObject* item, bool on);
};
