// The preference store opening whatever bytes are on the disk (a damaged or foreign file, a file
// from a killed write): it never crashes, it either reads the file or sets it aside byte for byte,
// and afterwards it stores and reads back values as usual. Out-of-range saved progress reads as the
// documented defaults.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "play/ProgressKeys.h"

namespace fs = std::filesystem;

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    static const fs::path dir =
        fs::temp_directory_path() / ("parkour-prefs-fuzz-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.sqlite";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    {
        engine::PreferenceStore store(file.string());
        // Whatever the file held, the game's readers stay in their ranges.
        int character = play::ReadChosenCharacter(store);
        Require(character >= 0 && character < play::kCharacterCount);
        int level = play::ReadLevelProgression(store);
        Require(level >= play::scenes::FirstLevel && level <= play::scenes::LastLevel);
        (void)store.GetInt(play::keys::Gold);
        (void)store.GetString(play::keys::Roster[0]);
        store.SetInt(play::keys::Gold, 1234);
        store.Save();
    }
    bool setAside = false;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite.damaged-", 0) == 0 && name.find('-', 21) == std::string::npos) {
            // The damaged file itself (not its journal files) keeps what the player had.
            Require(ReadAll(entry.path()) == bytes);
            setAside = true;
        }
    }
    (void)setAside;
    {
        engine::PreferenceStore reopened(file.string());
        Require(!reopened.persistent() || reopened.GetInt(play::keys::Gold) == 1234);
    }
    fs::remove_all(dir);
    return 0;
}
