#include "platform/ui/Clipboard.h"

#include "platform/core/Runtime.h"

namespace tb {

Clipboard& Clipboard::of(Runtime& rt) {
    // The window's backend registers the desktop's clipboard; otherwise the runtime keeps one.
    if (auto* c = rt.services().get<Clipboard>()) return *c;
    return rt.service<Clipboard>();
}

}  // namespace tb
