#pragma once
// What takes the colour pickers' colour codes through its "ColorChangeHairs" operation: the
// editor's GameManager. Kept in the kit, below both, so the pickers find the editor by type
// without either folder including the other.
#include <string>

struct ColourCodeReceiver {
    virtual ~ColourCodeReceiver() = default;
    // The code a colour handed in now would replace (the colour of what is being coloured), so a
    // picker can open at it without changing anything; empty when there is none to tell.
    virtual std::string colourCodeBeingColoured() { return {}; }
};
