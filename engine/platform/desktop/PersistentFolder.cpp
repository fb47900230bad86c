/*
 * Calls the ready callback before Mount returns; asking to persist does nothing.
 */
#include "engine/platform/PersistentFolder.h"

namespace engine::platform {

void PersistentFolder::Mount(const std::filesystem::path& /*folder*/, std::function<void()> ready) {
    ready();
}

void PersistentFolder::Persist() {}

}  // namespace engine::platform
