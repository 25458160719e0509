// The preference store file as a crash, a full disk or another program may leave it: opening
// never fails the game (a damaged file is moved aside, a fresh store starts), reads and writes
// then work, and a commit either reaches the file or stays pending.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include "engine/storage/PrefStore.h"
#include "fuzz/FuzzSupport.h"

namespace {
void RemoveStoreFiles(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    for (const auto& entry : fs::directory_iterator(p.parent_path(), ec))
        if (entry.path().filename().string().rfind(p.filename().string(), 0) == 0)
            fs::remove(entry.path(), ec);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzz::ScratchPath("prefs.sqlite");
    RemoveStoreFiles(path);
    fuzz::WriteFile(path, data, size);
    {
        engine::PrefStore::Options options;
        options.path = path;
        options.log = [](std::string_view) {};
        options.logError = [](std::string_view) {};
        engine::PrefStore store(options);
        store.GetInt("PracticeComplete");
        store.GetString("slot_sceneName_1");
        store.SetInt("saveSlot", 3);
        store.SetString("sceneToLoad", "Mission");
        store.Save();
        if (store.GetInt("saveSlot") != 3) std::abort();
    }
    RemoveStoreFiles(path);
    return 0;
}
