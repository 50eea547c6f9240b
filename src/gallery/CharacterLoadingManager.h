#pragma once
// The picture cache: every saved-character picture a gallery has loaded, by full path, with the
// gallery objects showing it. Its size is what the save limit is measured against.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gallery/GalleryPictures.h"
#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"

class GameManager;

enum class Gender { Girl = 0, Boy = 1 };

// One cache entry.
class Saved_Image_Data {
  public:
    Gender gender = Gender::Girl;
    int Save_No = 0;
    std::string Name;  // record tag
    std::string _URL;  // full path
    tb::SpritePtr sprite;
    tb::Ref<tb::GameObject> Applied_OnImage;  // never assigned

    // Fills the entry from a full path and its picture.
    void Split_URL(const std::string& URL, tb::SpritePtr _Sprite, std::string_view product);
};

class CharacterLoadingManager : public tb::Behaviour {
  public:
    CharacterLoadingManager();

    tb::Ref<GameManager> gameManager;  // receives the cache count

    std::map<std::string, Saved_Image_Data, std::less<>> All_Saved_Images;
    std::map<std::string, tb::Ref<tb::GameObject>, std::less<>> Small_Gallery_Data;
    std::map<std::string, tb::Ref<tb::GameObject>, std::less<>> Big_Gallery_Data;
    std::vector<const Saved_Image_Data*> ReadOnly;
    std::vector<tb::Ref<tb::GameObject>> ReadOnly_Small_Gallery_Data, ReadOnly_Big_Gallery_Data;

    bool DoesExist(std::string_view _URL) const;
    void SaveImage(const std::string& _URL, tb::SpritePtr _Sprite);
    // The cached picture, or null when the path is not cached.
    tb::SpritePtr LoadImage(std::string_view _URL) const;
    void DeleteImage(const std::string& _URL);
    void Add_Small_Gallery_Data(const std::string& _URL, tb::GameObject* Obj);
    void Add_Big_Gallery_Data(const std::string& _URL, tb::GameObject* Obj);

    int count() const { return static_cast<int>(All_Saved_Images.size()); }
    std::string_view typeName() const override { return "CharacterLoadingManager"; }

    // The pictures at the sizes the galleries show them.
    gallery::GalleryPictures& pictures();

  private:
    void publishCount();
    std::unique_ptr<gallery::GalleryPictures> pictures_;
};
