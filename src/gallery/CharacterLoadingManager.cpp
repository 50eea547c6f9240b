/*
 * Caches saved pictures by full path and remembers which gallery object shows a path at small and
 * at big size. Beside each of the three maps runs a list in the order of adding, so an add or a
 * removal has to change both. DeleteImage is the one place where a path leaves them together,
 * along with its resized pictures. Adding or removing a cache entry passes the new count to
 * GameManager.
 */
#include "gallery/CharacterLoadingManager.h"

#include <algorithm>

#include "editor/GameManager.h"
#include "gallery/SavedRecord.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

// A path that does not parse still makes a usable entry: it keeps its picture and path, with the
// defaults Girl, number 0 and an empty tag.
void Saved_Image_Data::Split_URL(const std::string& URL, tb::SpritePtr _Sprite, std::string_view product) {
    _URL = URL;
    sprite = std::move(_Sprite);
    if (auto parts = gallery::parsePath(URL, product)) {
        gender = parts->female ? Gender::Girl : Gender::Boy;
        Name = parts->recordTag;
        Save_No = parts->number;
    }
}

CharacterLoadingManager::CharacterLoadingManager() {
    ops_.addString("DeleteImage", [this](std::string url) { DeleteImage(url); });
}

bool CharacterLoadingManager::DoesExist(std::string_view _URL) const {
    return All_Saved_Images.contains(_URL);
}

void CharacterLoadingManager::SaveImage(const std::string& _URL, tb::SpritePtr _Sprite) {
    tb::Log::infof("SaveImage {}", _URL);
    if (All_Saved_Images.contains(_URL)) return;
    Saved_Image_Data entry;
    entry.Split_URL(_URL, std::move(_Sprite), gallery::productName(runtime()));
    auto [it, added] = All_Saved_Images.emplace(_URL, std::move(entry));
    // Entries of a std::map do not move when others come or go, so this pointer holds until its
    // own entry is erased.
    ReadOnly.push_back(&it->second);
    publishCount();
}

tb::SpritePtr CharacterLoadingManager::LoadImage(std::string_view _URL) const {
    auto it = All_Saved_Images.find(_URL);
    return it == All_Saved_Images.end() ? nullptr : it->second.sprite;
}

gallery::GalleryPictures& CharacterLoadingManager::pictures() {
    if (!pictures_) pictures_ = std::make_unique<gallery::GalleryPictures>(runtime());
    return *pictures_;
}

void CharacterLoadingManager::DeleteImage(const std::string& _URL) {
    // Done before the lookup, so resized pictures are dropped even for a path that has no cache
    // entry.
    if (pictures_) pictures_->forget(_URL);
    auto it = All_Saved_Images.find(_URL);
    if (it == All_Saved_Images.end()) return;
    // The pointer leaves the list while the entry still exists; after the erase it would dangle.
    std::erase(ReadOnly, &it->second);
    All_Saved_Images.erase(it);
    auto drop = [&](auto& map, auto& list) {
        auto found = map.find(_URL);
        if (found == map.end()) return;
        if (tb::GameObject* obj = found->second.get())
            if (auto* img = obj->getComponent<tb::UiImage>()) img->setSprite(nullptr);
        tb::GameObject* obj = found->second.get();
        // References are matched by the object they resolve to. If that object is already gone,
        // obj is null and the list loses its other null references too.
        std::erase_if(list, [obj](const tb::Ref<tb::GameObject>& r) { return r.get() == obj; });
        map.erase(found);
    };
    drop(Small_Gallery_Data, ReadOnly_Small_Gallery_Data);
    drop(Big_Gallery_Data, ReadOnly_Big_Gallery_Data);
    publishCount();
}

void CharacterLoadingManager::Add_Small_Gallery_Data(const std::string& _URL, tb::GameObject* Obj) {
    if (Small_Gallery_Data.contains(_URL)) {
        tb::Log::errorf("Add_Small_Gallery_Data_URL_HAs ={}", _URL);
        return;
    }
    tb::Log::errorf("Add_Small_Gallery_Data_URL_NotHas ={}", _URL);
    Small_Gallery_Data.emplace(_URL, Obj);
    ReadOnly_Small_Gallery_Data.emplace_back(Obj);
}

void CharacterLoadingManager::Add_Big_Gallery_Data(const std::string& _URL, tb::GameObject* Obj) {
    tb::Log::infof("Add_Big_Gallery_Data {}", _URL);
    if (Big_Gallery_Data.contains(_URL)) return;
    Big_Gallery_Data.emplace(_URL, Obj);
    ReadOnly_Big_Gallery_Data.emplace_back(Obj);
}

void CharacterLoadingManager::publishCount() {
    if (GameManager* gm = gameManager.get()) gm->Current_SaveItems = count();
}
