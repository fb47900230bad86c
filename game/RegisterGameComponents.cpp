#include "RegisterGameComponents.h"

#include "engine/assets/ComponentRegistry.h"

namespace FloeRunner {

void RegisterGameComponents() {
    [[maybe_unused]] auto& registry = engine::assets::ComponentRegistry::Global();
}

}  // namespace FloeRunner
