#include "engine/platform/PersistentFolder.h"

#include <emscripten.h>

#include <utility>

namespace engine::platform {

namespace {

std::function<void()>& Ready() {
    static std::function<void()> ready;
    return ready;
}

// clang-format off
// IndexedDB answers later; the mounted folder's files are read back first.
EM_JS(void, MountOnIndexedDb, (const char* folder), {
    const path = UTF8ToString(folder);
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(
        true, function(error) {
            if (error) {
                console.warn("floerunner: the stored data in " + path +
                             " could not be read back (" + error + "); starting without it");
            }
            _floerunner_persistent_folder_ready();
        });
});

// One write at a time: a save that comes while one is under way is written after it.
EM_JS(void, WriteToIndexedDb, (), {
    const state =
        Module.floerunnerPersist || (Module.floerunnerPersist = {busy : false, again : false});
    if (state.busy) {
        state.again = true;
        return;
    }
    state.busy = true;
    FS.syncfs(
        false, function done(error) {
            if (error) {
                console.error(
                    "floerunner: could not write the stored data to the browser's storage (" +
                    error + ")");
            } else {
                console.info("floerunner: stored data written to the browser's storage");
            }
            if (state.again) {
                state.again = false;
                FS.syncfs(false, done);
            } else {
                state.busy = false;
            }
        });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void floerunner_persistent_folder_ready() {
    // Moved out first: `ready` may mount again.
    std::function<void()> ready = std::move(Ready());
    if (ready) {
        ready();
    }
}

void PersistentFolder::Mount(const std::filesystem::path& folder, std::function<void()> ready) {
    Ready() = std::move(ready);
    MountOnIndexedDb(folder.c_str());
}

void PersistentFolder::Persist() {
    WriteToIndexedDb();
}

}  // namespace engine::platform
