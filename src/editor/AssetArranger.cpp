/*
 * Sorts in two passes: Arrange gathers the inactive children of Main_Parent, then SubArrange files
 * each one by name into a category list and under that category's panel. What matches no rule
 * stays in Current_Set_Of_Data.
 */
#include "editor/AssetArranger.h"

#include <string_view>

AssetArranger::AssetArranger() {
    ops_.add("Arrange", [this] { Arrange(); });
    ops_.add("SubArrange", [this] { SubArrange(); });
}

void AssetArranger::Arrange() {
    Current_Set_Of_Data.clear();
    if (!Main_Parent) return;
    // An inactive Main_Parent makes all its children count as hidden, whatever their own state.
    for (tb::GameObject* child : Main_Parent->children())
        if (!child->activeInHierarchy()) Current_Set_Of_Data.push_back(child);
}

void AssetArranger::SubArrange() {
    struct Rule {
        std::vector<std::string_view> words;  // any of them, case-sensitive
        List* list;
        tb::Ref<tb::GameObject>* panel;
    };
    // Order matters: "Brow" comes before "Eye", so an "EyeBrow" thumbnail goes to the eyebrows.
    const Rule rules[] = {
        {{"Brow"}, &Eye_Brows, &_Eye_Brows},   {{"Eye", "eye"}, &Eyes, &_Eyes},
        {{"Hair"}, &Hairs, &_Hairs},           {{"Shirt"}, &Shirts, &_Shirts},
        {{"pent"}, &Pants, &_Pants},           {{"Nose"}, &Nose, &_Nose},
        {{"Scarf"}, &Scarf, &_Scarf},          {{"Shoe"}, &Shoes, &_Shoes},
        {{"wing"}, &Wings, &_Wings},           {{"Shade"}, &Shades, &_Shades},
        {{"Access"}, &Access, &_Access},       {{"Blush"}, &Blush, &_Blush},
        {{"Neckless"}, &Neckless, &_Neckless}, {{"Mouth"}, &Mouth, &_Mouth},
        {{"Glove"}, &Gloves, &_Gloves},
    };
    // The lists hold the matches of the latest run only.
    for (const Rule& r : rules) r.list->clear();
    // The loop walks a copy because matches are erased from the original on the way.
    Current_Set_Of_Data_Dummy = Current_Set_Of_Data;
    for (const auto& ref : Current_Set_Of_Data_Dummy) {
        tb::GameObject* o = ref.get();
        if (!o) continue;
        for (const Rule& r : rules) {
            bool match = false;
            for (std::string_view w : r.words) match = match || o->name().find(w) != std::string::npos;
            if (!match) continue;
            r.list->push_back(o);
            std::erase(Current_Set_Of_Data, ref);
            // Without a panel the thumbnail is still listed but keeps its parent.
            if (*r.panel) o->setParent(r.panel->get());
            break;
        }
    }
}
