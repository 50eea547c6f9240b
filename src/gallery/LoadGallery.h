#pragma once
// The two galleries of saved characters. The small one (LoadGallery1) refills all its slots on
// every reload, female records first, one attempt per frame. The big one (LoadGallery) adds one
// page per request: at each reload and each time the player scrolls to its end.
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorPorts.h"
#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"

namespace tb {
class Scrollbar;
class UiImage;
}  // namespace tb
class GameManager;
class CharacterLoadingManager;

namespace gallery {
// The picture of a saved character for `shownOn`, at the size it is shown there: cut down on a
// worker (its texels arrive a frame or so later) and recorded in the cache. A file that cannot be
// decoded gives a blank picture (logged), so the entry can still be opened or deleted.
tb::SpritePtr galleryPicture(tb::Runtime& rt, CharacterLoadingManager* cache, const std::string& fullPath,
                             tb::GameObject* shownOn = nullptr);
// The size in pixels of this screen that a picture shown on `object` takes (its rect).
std::pair<int, int> shownSize(tb::Runtime& rt, tb::GameObject& object);
// The cache GameManager holds.
CharacterLoadingManager* cacheOf(GameManager* gm);
// The record counter of "Girl" / "Boy".
int recordCounter(tb::Runtime& rt, std::string_view tag);
// Every ClickPicture on `object` learns which record it stands for.
void tagClickPictures(tb::GameObject* object, const std::string& recordTag, int number,
                      const std::string& path);
}  // namespace gallery

// Shared by both galleries.
class GalleryBase : public tb::Behaviour {
  public:
    tb::Ref<tb::GameObject> showLoad;
    tb::Ref<GameManager> _GameManager;
    tb::Ref<tb::GameObject> Main;
    std::vector<tb::Ref<tb::GameObject>> imgObj;
    int count = 0;
    std::string url;
    int pics = 1;

    void start() override;
    void onDisable() override { chainRunning_ = false; }  // its routines stop with it
    void CloseGallery();

  protected:
    GalleryBase();
    // The full path of the record `url` names, and whether it is there and of that character.
    bool recordReady(const std::string& full, bool female) const;
    void stopChain();
    void startChain(tb::Routine r);
    tb::RoutineHandle chain_;
    bool chainRunning_ = false;  // a loader routine is waiting for its frame
};

class LoadGallery1 : public GalleryBase, public editor::SmallGallery {
  public:
    LoadGallery1();
    void start() override;
    void MainCalling();
    void CallLoader();
    void CallLoader2();
    void updateGaler();
    std::string_view typeName() const override { return "LoadGallery1"; }

  private:
    tb::Routine Loader();
    tb::Routine Loader2();
    void fill(const std::string& full);
    void hideSlots();
};

class LoadGallery : public GalleryBase, public editor::BigGallery {
  public:
    LoadGallery();

    tb::Ref<tb::Scrollbar> bar;
    tb::Ref<tb::GameObject> emptyNotice;  // says how to make a character while none is listed
    std::vector<tb::Ref<tb::UiImage>> imgMain;
    std::vector<tb::Ref<tb::GameObject>> MainImg, MainEdit;
    int pics2 = 1;
    bool loading = true;
    tb::Ref<tb::GameObject> gm;
    tb::Ref<tb::Behaviour> sc;

    // Male pages stop here even when more slots exist.
    static constexpr int kMalePageLimit = 54;

    void start() override;
    void update() override;
    std::string_view typeName() const override { return "LoadGallery"; }

    void MainCalling();
    void CallLoader();
    void CallLoader2();
    void updateGaler();
    void MainCalling2();
    void MainCalling_New();
    void CloseGallery();

    // A request is being worked on (or waits for the one before it).
    bool busy() const { return chainRunning_ || queued_ > 0; }

  private:
    tb::Routine Loader();
    tb::Routine Loader2();
    void fill(const std::string& full);
    void requestDone();
    void resetSnap(tb::GameObject* scrollView);
    int queued_ = 0;
};
