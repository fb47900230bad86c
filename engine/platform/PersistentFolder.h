#pragma once

#include <filesystem>
#include <functional>

namespace engine::platform {

/// The folder of the game's data (the stored settings) as the platform keeps it. On the desktop
/// it is a folder on disk and there is nothing to do. In the browser the page's files live in
/// memory: the folder is mounted on the browser's persistent storage (IndexedDB), read back
/// before the run opens and written back after every save, so that progress survives a reload.
class PersistentFolder {
public:
    PersistentFolder() = delete;

    /// Keeps `folder` across runs and calls `ready` once what was kept there is back: at once on
    /// the desktop, from the browser's event loop once its storage has answered (a storage that
    /// cannot be read is a warning, and the run starts with what is there).
    static void Mount(const std::filesystem::path& folder, std::function<void()> ready);
    /// Writes what changed in the mounted folder to persistent storage, without waiting: nothing
    /// to do on the desktop, where the files are on disk already.
    static void Persist();
};

}  // namespace engine::platform
