#pragma once
// Undo and redo for the editor. A change is whatever one tap, one picker drag or one randomise
// does to the characters: the outfit fields and how every item object looks (shown, tint, drawing
// layer). Each step keeps the fields before and after in full and only the looks that changed,
// so a long history stays small.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/Catalogue.h"
#include "platform/core/Color.h"
#include "platform/core/Runtime.h"

class GameManager;

// The outfit fields of a moment, as the state dump reports them.
struct OutfitFields {
    std::array<int, kit::kCategoryCount> options{};
    std::array<std::string, kit::kCategoryCount> codes{};  // empty where a category keeps none
    std::string background, base;
    int optionNum = -1;
    friend bool operator==(const OutfitFields&, const OutfitFields&) = default;
};

// How one item object (or an item's second tone) looks.
struct ItemLook {
    bool shown = false;
    tb::Color colour;
    std::string layer;  // sorting layer; empty for interface images
    friend bool operator==(const ItemLook&, const ItemLook&) = default;
};

// Every object a change can touch, in a fixed order, each with the category it belongs to.
struct OutfitPicture {
    OutfitFields fields;
    std::vector<tb::Ref<tb::GameObject>> objects;
    std::vector<int> categories;
    std::vector<ItemLook> looks;
};

class EditHistory {
  public:
    enum class Kind { Item, Colour, Layer, Randomise };
    // More than a player undoes in one sitting; the oldest steps go first.
    static constexpr std::size_t kLimit = 200;

    explicit EditHistory(GameManager& gm) : gm_(gm) {}

    // Held over one operation that may change the characters; nested changes join the outer one.
    class Change {
      public:
        Change(EditHistory& h, Kind kind);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

      private:
        EditHistory* h_;
    };

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    std::size_t length() const { return steps_.size(); }
    std::size_t position() const { return position_; }
    bool restoring() const { return restoring_; }
    void clear();
    // False when there is nothing to undo (redo).
    bool undo();
    bool redo();

    OutfitPicture capture() const;

  private:
    struct LookChange {
        tb::Ref<tb::GameObject> object;
        int category;
        ItemLook before, after;
    };
    struct Step {
        Kind kind;
        OutfitFields before, after;
        std::vector<LookChange> looks;
        std::uint64_t press = 0;  // the pointer press it was made in
        bool held = false;        // made while the pointer was down
        int character = 0, category = -1;
    };

    void begin(Kind kind);
    void end();
    void record(OutfitPicture&& before, const OutfitPicture& after, Kind kind);
    void apply(const Step& step, bool backwards);

    GameManager& gm_;
    std::vector<Step> steps_;
    std::size_t position_ = 0;  // steps_[0, position_) are done
    int depth_ = 0;
    Kind kind_ = Kind::Item;
    OutfitPicture before_;
    bool restoring_ = false;
};
