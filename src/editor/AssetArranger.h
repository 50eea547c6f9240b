#pragma once
// An authoring aid, never called by the running game: sorts loose thumbnails into their category
// panels by what their names contain.
#include <vector>

#include "platform/core/Runtime.h"

class AssetArranger : public tb::Behaviour {
  public:
    using List = std::vector<tb::Ref<tb::GameObject>>;
    AssetArranger();

    tb::Ref<tb::GameObject> Main_Parent;
    List Current_Set_Of_Data, Current_Set_Of_Data_Dummy;
    List Eyes, Eye_Brows, Hairs, Shades, Mouth, Nose, Shoes, Shirts, Pants, Access, Gloves, Scarf, Wings,
        Neckless, Blush;
    tb::Ref<tb::GameObject> _Eyes, _Eye_Brows, _Hairs, _Shades, _Mouth, _Nose, _Shoes, _Shirts, _Pants,
        _Access, _Gloves, _Scarf, _Wings, _Neckless, _Blush;

    // Collects the children of Main_Parent that are not shown.
    void Arrange();
    // Moves each collected thumbnail whose name matches a category under that category's panel.
    void SubArrange();
    std::string_view typeName() const override { return "AssetArranger"; }
};
