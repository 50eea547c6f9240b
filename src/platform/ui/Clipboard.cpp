#include "platform/ui/Clipboard.h"

#include <memory>

#include "platform/core/Runtime.h"

namespace tb {

Clipboard& Clipboard::of(Runtime& rt) {
    if (auto* c = rt.services().get<Clipboard>()) return *c;
    auto own = std::make_shared<Clipboard>();
    rt.services().set<Clipboard>(own.get());
    rt.adopt(own);
    return *own;
}

}  // namespace tb
