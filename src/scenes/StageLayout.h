#pragma once
// The character on its pedestal, both centred on the stage and as large as the free space between
// the top buttons and the item bar allows, worked out again whenever the window's shape changes.
// The same placement serves the editor, the finished-character step and the pictures of the stage.
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/WorldPicture.h"

namespace scenes {

// The stage's free height, in canvas units of the 1280 x 720 reference: from the top edge of the
// top buttons down to the top of the item bar (category bar 84 + item bar 150).
inline constexpr float kStageTopInset = 18;
inline constexpr float kStageBottomInset = 234;
// On a narrow screen the character grows wider than the gap the top buttons leave in the middle
// (the editor's tools reach to about 100 units left of it); it then starts below them and their
// captions.
inline constexpr float kStageTopInsetBelowButtons = 128;
inline constexpr float kTopButtonsGap = 100;
// The no-connection notice under the home button reaches this far from the left edge and this far
// down; a character whose hair would reach it starts below it (only a tall, narrow screen).
inline constexpr float kNoticeRight = 436;
inline constexpr float kStageTopInsetBelowNotice = 250;

class StageLayout : public tb::Behaviour {
  public:
    tb::Ref<tb::GameObject> figure;    // parent of the holders and the pedestal
    tb::Ref<tb::GameObject> pedestal;  // the oval the character stands on
    std::vector<tb::Ref<tb::GameObject>> holders;  // the character holders, one per base body
    std::vector<tb::Ref<tb::GameObject>> bases;    // the base bodies, by holder

    // A box in world units.
    struct Box {
        float left = 0, right = 0, bottom = 0, top = 0;
        float width() const { return right - left; }
        float height() const { return top - bottom; }
    };

    void update() override;
    // Places the stage for a screen of width x height pixels.
    void layout(int width, int height);
    // The top of the free space the last layout used, in reference units from the top.
    float topInset() const { return topInset_; }
    // The shown character's figure from head to feet, in world units (empty when none is shown).
    Box figureBox() const;
    // What a picture of the stage frames: the figure with room above for hair and below for the
    // pedestal; or, for a portrait, the head and shoulders.
    Box composition(bool portrait = false) const;
    // A view of width x height pixels that centres the composition and fills `share` of the
    // height (or of the width, when that is the tighter side).
    tb::WorldView view(int width, int height, bool portrait = false, float share = 0.92f) const;

    std::string_view typeName() const override { return "StageLayout"; }

  private:
    Box localComposition(bool portrait) const;
    Box toWorld(const Box& local) const;

    float figureHeight_ = 0, figureWidth_ = 0;  // in the figure's own units
    float topInset_ = kStageTopInset;
    int laidW_ = 0, laidH_ = 0;
    std::vector<float> laidScale_;
};

}  // namespace scenes
