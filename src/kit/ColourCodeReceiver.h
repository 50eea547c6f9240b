#pragma once
// What takes the colour pickers' colour codes through its "ColorChangeHairs" operation: the
// editor's GameManager. Kept in the kit, below both, so the pickers find the editor by type
// without either folder including the other.
struct ColourCodeReceiver {
    virtual ~ColourCodeReceiver() = default;
};
