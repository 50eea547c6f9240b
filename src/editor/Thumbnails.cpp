#include "editor/Thumbnails.h"

#include "editor/GameManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void selectItem(tb::Runtime& rt, tb::Ref<tb::GameObject>& gameManager, int option) {
    if (!gameManager) gameManager = rt.findWithTag("GameManager");
    auto* gm = gameManager ? gameManager->getComponent<GameManager>() : nullptr;
    if (!gm) {
        tb::Log::infof("item {} not selected: no GameManager in this scene", option);
        return;
    }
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
    startPos = gameObject().worldPosition();
}

void MoveSelection::dragTo(tb::Vec3 position) {
    gameObject().setWorldPosition(position);
}

void MoveSelection::endDrag() {
    // Strictly more than the distance: a drag of exactly 125 is still a hesitation.
    if (gameObject().worldPosition().x > startPos.x + kSelectDistance)
        selectItem(runtime(), GameManager, myNumber);
    gameObject().setWorldPosition(startPos);
}

void MoveSelection::onBeginDrag(tb::PointerEventData&) {
    beginDrag();
}

void MoveSelection::onDrag(tb::PointerEventData& e) {
    // The pointer is in screen pixels; the thumbnail follows it in its canvas's world space.
    tb::Vec3 p = startPos;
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
