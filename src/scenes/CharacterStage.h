#pragma once
// The character stage: both base bodies with every item of every category as hidden sprites,
// stacked in drawing order, the backgrounds and the background colour layer, all built from the
// catalogue and handed to the editor's GameManager as its item arrays.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"

class GameManager;

namespace tb {
class SpriteLibrary;
}

namespace scenes {

class StageLayout;

// Item art is drawn on a 400 x 640 canvas; at this scale a character is 4 x 6.4 world units and
// a 1280 x 720 background is 12.8 x 7.2.
inline constexpr float kStagePixelsPerUnit = 100.0f;

// Where each picture on the stage came from, so a picture drawn at another size than the screen
// can take the same art at the level that suits it (the usual drawing or the twice-size one).
class StageArtLevels {
  public:
    void note(const tb::SpritePtr& shown, const std::string& single, const std::string& twice, int shownLevel);
    // The same art as `shown` at `level` (1 or 2), loaded when first shown; null when `shown` is
    // that level already or the art has no such level.
    tb::SpritePtr at(tb::SpriteLibrary& library, const tb::Sprite& shown, int level) const;

  private:
    struct Files {
        std::weak_ptr<tb::Sprite> shown;
        std::string single, twice;
        int level = 1;
    };
    std::unordered_map<const tb::Sprite*, Files> files_;
};

struct CharacterStage {
    tb::GameObject* root = nullptr;         // "CharacterStage"
    std::vector<tb::GameObject*> holders;   // five, for CanvasController.Chr: female, male, three spare
    tb::GameObject* figure = nullptr;       // "StageFigure": the holders and the pedestal, laid out
    tb::GameObject* pedestal = nullptr;     // "Pedestal"
    StageLayout* layout = nullptr;          // on the root
    tb::GameObject* backgrounds = nullptr;  // parent of the BGs entries
    tb::GameObject* backColour = nullptr;   // BackColor entry 0
    int missingPictures = 0;                // pictures that fell back to the placeholder
    std::shared_ptr<StageArtLevels> levels = std::make_shared<StageArtLevels>();
};

// Sorting layers of the stage, back to front ("pent" and "shirt" hold bottoms and tops).
const std::vector<std::string>& stageSortingLayers();
// The sorting layer a category's items are drawn on.
std::string stageLayer(int category);

// Builds the stage under `parent` (or as a scene root) and fills gm's item arrays, BaseFemale,
// BaseMale and BackColor entry 0 (BackColor is sized to three; entries 1 and 2 are interface
// images the scene adds). Every item starts hidden, the holders too; bottoms start on "pent" and
// tops on "shirt". Registers the stage's layers with the SortingLayers service when there is one.
CharacterStage buildCharacterStage(tb::Runtime& rt, GameManager& gm, tb::GameObject* parent = nullptr);

}  // namespace scenes
