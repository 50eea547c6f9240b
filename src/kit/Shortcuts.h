#pragma once
// The keyboard shortcuts the "?" overlay lists. Each part that answers a key adds its line while
// "Main" is built; the overlay reads the list each time it opens.
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

namespace kit {

struct ShortcutLine {
    std::string keys;    // "Ctrl+Z"
    std::string action;  // "undo"
};

struct ShortcutList {
    std::vector<ShortcutLine> lines;
};

inline std::vector<ShortcutLine>& shortcutLines(tb::Runtime& rt) {
    return rt.service<ShortcutList>().lines;
}

// Adds a line, or replaces the one with the same keys.
inline void addShortcut(tb::Runtime& rt, std::string keys, std::string action) {
    auto& lines = shortcutLines(rt);
    for (auto& l : lines)
        if (l.keys == keys) {
            l.action = std::move(action);
            return;
        }
    lines.push_back({std::move(keys), std::move(action)});
}

}  // namespace kit
