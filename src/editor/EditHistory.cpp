#include "editor/EditHistory.h"

#include <algorithm>
#include <unordered_map>

#include "editor/CanvasController.h"
#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace {

ItemLook lookOf(const tb::GameObject& o) {
    ItemLook l;
    l.shown = o.activeSelf();
    auto* r = o.getComponent<tb::SpriteRenderer>();
    if (auto* g = o.getComponent<tb::Graphic>())
        l.colour = g->color();
    else if (r)
        l.colour = r->color();
    if (r) l.layer = r->sortingLayerName();
    return l;
}

void setLook(tb::GameObject& o, const ItemLook& l) {
    if (lookOf(o) == l) return;
    o.setActive(l.shown);
    editor::tint(&o, l.colour);
    if (auto* r = o.getComponent<tb::SpriteRenderer>(); r && !l.layer.empty())
        r->setSortingLayerName(l.layer);
}

// Categories whose items take each other off: undoing one of them alone could leave the others
// in a state no tap makes, so a category kept back keeps its partners too.
const std::vector<std::vector<int>>& linkedCategories() {
    static const std::vector<std::vector<int>> groups = {{kit::Bottoms, kit::Tops, kit::FullLength},
                                                         {kit::Hair, kit::Scarf}};
    return groups;
}

// Codes are read by their first nine digits: "255255255" and "255255255255" are one colour.
bool sameColour(const std::string& a, const std::string& b) {
    return a.compare(0, 9, b, 0, 9) == 0;
}

// Whether a player could tell the two apart: the picker re-sending the colour already worn
// changes a code's tail and nothing else, and is no step of its own.
bool looksTheSame(const OutfitFields& a, const OutfitFields& b) {
    if (a.options != b.options || !sameColour(a.background, b.background) || !sameColour(a.base, b.base))
        return false;
    for (std::size_t i = 0; i < a.codes.size(); ++i)
        if (!sameColour(a.codes[i], b.codes[i])) return false;
    return true;
}

}  // namespace

EditHistory::Change::Change(EditHistory& h, Kind kind) : h_(h.restoring_ ? nullptr : &h) {
    if (h_) h_->begin(kind);
}

EditHistory::Change::~Change() {
    if (h_) h_->end();
}

void EditHistory::clear() {
    steps_.clear();
    position_ = 0;
}

void EditHistory::begin(Kind kind) {
    if (depth_++ > 0) return;
    kind_ = kind;
    before_ = capture();
}

void EditHistory::end() {
    if (--depth_ > 0) return;
    OutfitPicture after = capture();
    record(std::move(before_), after, kind_);
    before_ = {};
}

OutfitPicture EditHistory::capture() const {
    OutfitPicture p;
    p.fields = gm_.outfitFields();
    auto add = [&p](tb::GameObject* o, int category) {
        if (!o) return;
        p.objects.emplace_back(o);
        p.categories.push_back(category);
        p.looks.push_back(lookOf(*o));
        for (tb::GameObject* child : o->children()) {
            p.objects.emplace_back(child);
            p.categories.push_back(category);
            p.looks.push_back(lookOf(*child));
        }
    };
    for (int chr : {kit::kFemale, kit::kMale})
        for (int category = 0; category < kit::kCategoryCount; ++category) {
            if (chr == kit::kMale && category == kit::Background) continue;  // one array for both
            if (ItemArray* items = gm_.itemArray(chr, category))
                for (const auto& item : *items) add(item.get(), category);
        }
    for (const auto& item : gm_.GlovesChar2) add(item.get(), kit::Gloves);
    add(gm_.BaseFemale.get(), kit::Body);
    add(gm_.BaseMale.get(), kit::Body);
    for (const auto& b : gm_.BackColor) add(b.get(), kit::Background);
    return p;
}

void EditHistory::record(OutfitPicture&& before, const OutfitPicture& after, Kind kind) {
    std::vector<LookChange> looks;
    const std::size_t n = std::min(before.objects.size(), after.objects.size());
    for (std::size_t i = 0; i < n; ++i)
        if (before.objects[i].get() == after.objects[i].get() && !(before.looks[i] == after.looks[i]))
            looks.push_back({after.objects[i], after.categories[i], before.looks[i], after.looks[i]});
    if (looks.empty() && looksTheSame(before.fields, after.fields)) return;

    tb::Runtime& rt = gm_.runtime();
    const auto& es = tb::EventSystem::of(rt);
    const int character = gm_.currentCharacter();
    const int category = gm_.currentCategory();
    // A drag across the picker sends a colour at every move: all of one press is one step.
    if (kind == Kind::Colour && position_ > 0 && position_ == steps_.size()) {
        Step& last = steps_.back();
        if (last.kind == Kind::Colour && last.held && last.press == es.pressCount() &&
            last.character == character && last.category == category) {
            last.after = after.fields;
            for (auto& change : looks) {
                auto same = std::find_if(last.looks.begin(), last.looks.end(), [&](const LookChange& c) {
                    return c.object.get() == change.object.get();
                });
                if (same != last.looks.end())
                    same->after = change.after;
                else
                    last.looks.push_back(std::move(change));
            }
            return;
        }
    }
    steps_.resize(position_);  // a new change ends what could be redone
    Step step{kind,
              std::move(before.fields),
              after.fields,
              std::move(looks),
              es.pressCount(),
              es.pointerHeld(),
              character,
              category};
    steps_.push_back(std::move(step));
    if (steps_.size() > kLimit) steps_.erase(steps_.begin());
    position_ = steps_.size();
}

bool EditHistory::undo() {
    if (!canUndo()) return false;
    --position_;
    apply(steps_[position_], true);
    return true;
}

bool EditHistory::redo() {
    if (!canRedo()) return false;
    apply(steps_[position_], false);
    ++position_;
    return true;
}

void EditHistory::apply(const Step& step, bool backwards) {
    const OutfitPicture now = capture();
    OutfitFields target = backwards ? step.before : step.after;
    const int chr = gm_.currentCharacter();

    // An item whose lock marker is showing again was never unlocked for this character: it
    // stays off, and the categories it goes with stay as they are.
    std::array<bool, kit::kCategoryCount> kept{};
    for (int c = 0; c < kit::kCategoryCount; ++c) {
        const int option = target.options[static_cast<std::size_t>(c)];
        if (option < 0 || option == now.fields.options[static_cast<std::size_t>(c)]) continue;
        if (!gm_.itemLockedNow(chr, c, option)) continue;
        tb::Log::infof("undo keeps item {} of category {} off: it is locked", option, c);
        kept[static_cast<std::size_t>(c)] = true;
        for (const auto& group : linkedCategories())
            if (std::find(group.begin(), group.end(), c) != group.end())
                for (int other : group) kept[static_cast<std::size_t>(other)] = true;
    }
    for (int c = 0; c < kit::kCategoryCount; ++c)
        if (kept[static_cast<std::size_t>(c)]) {
            target.options[static_cast<std::size_t>(c)] = now.fields.options[static_cast<std::size_t>(c)];
            target.codes[static_cast<std::size_t>(c)] = now.fields.codes[static_cast<std::size_t>(c)];
        }

    // What every object should look like afterwards: what the step changed turned back, the
    // rest as now. Only in a category whose item changes do the operations have the last word
    // on what the step did not record (after a locked item was kept off, the step no longer
    // describes that category's neighbours exactly).
    std::vector<ItemLook> expected = now.looks;
    std::vector<bool> settle(now.objects.size());
    for (std::size_t i = 0; i < now.objects.size(); ++i) {
        const auto c = static_cast<std::size_t>(now.categories[i]);
        settle[i] = target.options[c] == now.fields.options[c];
    }
    std::unordered_map<const tb::GameObject*, std::size_t> index;
    for (std::size_t i = 0; i < now.objects.size(); ++i) index.emplace(now.objects[i].get(), i);
    for (const auto& change : step.looks) {
        if (kept[static_cast<std::size_t>(change.category)]) continue;
        if (auto it = index.find(change.object.get()); it != index.end()) {
            expected[it->second] = backwards ? change.before : change.after;
            settle[it->second] = true;
        }
    }

    restoring_ = true;
    // Through the operations a tap uses, so counters, events and the unsaved-changes flag
    // follow; then every object is set to exactly what it was, whatever order the rules ran in.
    gm_.replayOutfit(target);
    for (std::size_t i = 0; i < now.objects.size(); ++i)
        if (tb::GameObject* o = now.objects[i].get(); o && settle[i]) setLook(*o, expected[i]);
    gm_.setOutfitFields(target);
    // The hand-off field names what the picker colours: what is worn in the category on screen.
    if (const int worn = gm_.wornOption(gm_.currentCategory()); worn >= 0) gm_.OptionNum = worn;
    restoring_ = false;
}
