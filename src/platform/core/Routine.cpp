#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"

namespace tb {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the frame loop goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::errorf("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
}

}  // namespace tb
