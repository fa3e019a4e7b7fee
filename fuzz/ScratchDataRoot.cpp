/*
 * Gives the data loader a temporary data folder whose files can be overwritten and rolled back.
 * The constructor copies or links the source's entries and registers the fuzz scene. Write saves a
 * file's earlier state before changing it, and Restore replays those states and forgets them.
 * Callers pair the two around each input, so one input's files do not affect the next.
 */
#include "fuzz/ScratchDataRoot.h"

#include <array>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unistd.h>

#include "engine/core/FileSystem.h"
#include "fuzz/DataArchive.h"

namespace Vexa::fuzz {

namespace {

constexpr std::array<std::string_view, 4> kCopiedFolders = {"project", "scenes", "templates",
                                                            "assets"};
constexpr const char* kRegistry = "project/scenes.json";

std::filesystem::path NewScratchFolder() {
    // The process id separates parallel runs, the counter separates instances within one process.
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("vexa-fuzz-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

// Plain writes: the atomic, synced form would cost a disk flush per input.
bool WriteText(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing brings buffered write errors out in time for the result; an open that failed gives
    // false here too.
    return static_cast<bool>(out.flush());
}

void WriteOrThrow(const std::filesystem::path& file, std::string_view text) {
    if (!WriteText(file, text))
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

std::filesystem::path GameDataRoot() {
    return engine::DefaultDataRoot();
}

ScratchDataRoot::ScratchDataRoot(const std::filesystem::path& source) : root_(NewScratchFolder()) {
    namespace fs = std::filesystem;
    fs::create_directories(root_);
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        const fs::path name = entry.path().filename();
        bool copied = false;
        for (std::string_view folder : kCopiedFolders)
            copied = copied || name == folder;
        // Only copied folders are private. Write must be given paths inside them, because a linked
        // folder leads back to the source.
        if (copied)
            fs::copy(entry.path(), root_ / name, fs::copy_options::recursive);
        else
            fs::create_symlink(fs::absolute(entry.path()), root_ / name);
    }
    const std::optional<std::string> registry = engine::ReadFileText(root_ / kRegistry);
    if (!registry)
        throw std::runtime_error("no scene registry in " + source.string());
    nlohmann::json doc = nlohmann::json::parse(*registry);
    // The loader target builds only scenes listed in the registry, so without this entry text
    // placed in the default file would never be built.
    doc["scenes"][std::string(kFuzzScene)] = std::string(kDefaultDataFile);
    WriteOrThrow(root_ / kRegistry, doc.dump(2));
}

ScratchDataRoot::~ScratchDataRoot() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

bool ScratchDataRoot::Write(const std::string& file, std::string_view text) {
    namespace fs = std::filesystem;
    const fs::path full = root_ / file;
    std::error_code code;
    // Only the first write to a file records its state; on a second one the file already holds
    // fuzz input, which Restore would then take for the original.
    if (!originals_.contains(file)) {
        if (fs::is_directory(full, code))
            return false;
        // Recorded before any writing, so a write that fails halfway still has its original text
        // on record.
        originals_.emplace(file, engine::ReadFileText(full));
    }
    fs::create_directories(full.parent_path(), code);
    // Creating the folders fails when a file stands where one is needed; the write is then skipped
    // and the result is false.
    return !code && WriteText(full, text);
}

void ScratchDataRoot::Restore() {
    namespace fs = std::filesystem;
    for (const auto& [file, original] : originals_) {
        const fs::path full = root_ / file;
        std::error_code ignored;
        if (original) {
            // A failure here throws, since later inputs would otherwise run on altered data.
            WriteOrThrow(full, *original);
            continue;
        }
        fs::remove(full, ignored);
        // Folders made for it go too (removing a folder that still has files fails harmlessly).
        for (fs::path dir = full.parent_path(); dir != root_ && fs::remove(dir, ignored);)
            dir = dir.parent_path();
    }
    // Reached only when every original was written back; after a throw the records remain for
    // another Restore.
    originals_.clear();
}

} // namespace Vexa::fuzz
