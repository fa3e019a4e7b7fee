/*
 * Stores each saved game as a folder of versions, a version being a .dat file with the data and a
 * .json file with its metadata, so that several devices can share one synchronised folder. A
 * commit writes a new version that names the one it replaces as its base, then removes that base.
 * Versions that no other names as base are the heads: one head is the current game, several are a
 * conflict. The public calls gather their arguments, the time and any new version id on the
 * calling thread, do the file work on the worker and post the answer to the dispatcher.
 */
#include "engine/platform/FolderSavedGames.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Compared with the file's size before reading, so an oversized file is never loaded.
constexpr std::uintmax_t kMaxMetadataBytes = 64 * 1024;
// Sixteen hex digits of four bits each spell the 64 bits that NewVersion draws.
constexpr std::size_t kVersionLength = 16;

// Accepts just what NewVersion produces, lower case included. Versions become file names, so this
// test also keeps dots and path separators out of the paths built from them.
bool IsVersion(std::string_view text) {
    return text.size() == kVersionLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The length counts bytes before escaping; on disk one byte can take three characters.
bool ValidName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxSavedGameName;
}

struct StoredVersion {
    SavedGame game;
    std::string base; // the version it was committed over; empty for a first version
};

// `heads` is non-empty exactly when `status` is Success, which is why callers may take
// `heads.front()` after checking only the status.
struct Scan {
    SavedGameStatus status = SavedGameStatus::Success;
    std::vector<StoredVersion> heads; // newest first
};

// Everything a task needs, copied on the main thread when the call is made.
struct Context {
    fs::path folder;
    std::string device;
    // Taken when the call is made, so a commit is dated by the request and not by when the worker
    // reached it.
    std::int64_t now = 0;
    bool createFolder = true;
};

// Escaping keeps any name to a single folder directly below the store: "a/b" becomes "a%2Fb" and
// ".." becomes "%2E%2E".
fs::path Dir(const fs::path& folder, const std::string& name) {
    return folder / FolderSavedGames::EscapeName(name);
}

// Returns nothing and fills `error` when the file cannot be used. All fields are checked for
// presence and type before they are converted, since the conversions throw on a wrong type.
std::optional<StoredVersion> ReadMetadata(const fs::path& file, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxMetadataBytes) {
        error = ec ? ec.message() : "metadata too large";
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadFileText(file, &error);
    if (!text)
        return std::nullopt;
    // With `false` a syntax error gives a discarded value instead of an exception; the is_object
    // test below turns it away.
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    auto is = [&](const char* key, auto test) {
        const auto found = j.find(key);
        return found != j.end() && test(*found);
    };
    const auto str = [](const nlohmann::json& v) { return v.is_string(); };
    const auto num = [](const nlohmann::json& v) {
        // Rejects 1.5 and -1, and also numbers above the int64 range, which arrive as floating
        // point or convert to a negative.
        return v.is_number_integer() && v.get<std::int64_t>() >= 0;
    };
    if (!j.is_object() || !is("name", str) || !is("description", str) || !is("deviceName", str) ||
        !is("modificationDate", num) || !is("playedTime", num) || !is("size", num) ||
        !is("version", str) || !is("base", str)) {
        error = "malformed metadata";
        return std::nullopt;
    }
    StoredVersion v;
    v.game.metadata = {
        j["name"].get<std::string>(),        j["description"].get<std::string>(),
        j["deviceName"].get<std::string>(),  j["modificationDate"].get<std::int64_t>(),
        j["playedTime"].get<std::int64_t>(), j["size"].get<std::int64_t>()};
    v.game.version = j["version"].get<std::string>();
    v.base = j["base"].get<std::string>();
    // The file name has to agree with the version inside: a file copied under another version's
    // name would otherwise count as a second version. The base may be empty, but if given it must
    // be well formed, as it is later used in file names.
    if (v.game.version != file.stem().string() || !(v.base.empty() || IsVersion(v.base))) {
        error = "metadata of another version";
        return std::nullopt;
    }
    return v;
}

// The versions of one saved game that nothing was committed over.
Scan ScanName(const fs::path& folder, const std::string& name) {
    Scan scan;
    const fs::path dir = Dir(folder, name);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        scan.status = SavedGameStatus::NotFound;
        return scan;
    }
    // Whoever else writes the folder must not lead us outside it.
    if (fs::is_symlink(dir, ec)) {
        Log::Warning("[cloud] {0} is a link; it is not read", dir.string());
        scan.status = SavedGameStatus::Unreadable;
        return scan;
    }
    std::vector<StoredVersion> all;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const fs::path& file = entry.path();
        // Passes over data files and anything else in the folder; a .dat without its .json does
        // not count as a version.
        if (file.extension() != ".json" || !IsVersion(file.stem().string()))
            continue;
        std::string error;
        auto v = ReadMetadata(file, error);
        // Another device committed over this version and removed it while we looked.
        if (std::error_code gone; !v && !fs::exists(file, gone))
            continue;
        // ReadData finds the folder again from the name in the metadata, so a different name here
        // would send later reads to another game's folder.
        if (!v || v->game.metadata.name != name) {
            Log::Warning("[cloud] {0} does not read: {1}", file.string(),
                         v ? "it names another saved game" : error);
            // One bad version makes the whole game unreadable. Skipping it could hide a head, and
            // with it a conflict.
            scan.status = SavedGameStatus::Unreadable;
            return scan;
        }
        all.push_back(std::move(*v));
    }
    // Set when the folder could not be opened for listing. Without this check it would pass for an
    // empty one, and OpenNow would start a new game there.
    if (ec) {
        Log::Warning("[cloud] {0} does not read: {1}", dir.string(), ec.message());
        scan.status = SavedGameStatus::Unreadable;
        return scan;
    }
    // Say B and C were both committed over A: the bases hold A, so B and C are heads and in
    // conflict, and A is none even if its files are still there. The empty base of a first version
    // matches no version.
    std::set<std::string> bases;
    for (const auto& v : all)
        bases.insert(v.base);
    for (auto& v : all)
        if (!bases.contains(v.game.version))
            scan.heads.push_back(std::move(v));
    // Reached for a folder without any version, which then counts as no saved game at all.
    if (scan.heads.empty())
        scan.status = SavedGameStatus::NotFound;
    // Equal times are decided by the version text, so all devices see the same order whatever
    // order their folders list files in.
    std::sort(scan.heads.begin(), scan.heads.end(), [](const auto& a, const auto& b) {
        const auto& ma = a.game.metadata;
        const auto& mb = b.game.metadata;
        return ma.modifiedMs != mb.modifiedMs ? ma.modifiedMs > mb.modifiedMs
                                              : a.game.version > b.game.version;
    });
    return scan;
}

// `data` is assigned only on Success; on any other status the caller's string is left as it was.
SavedGameStatus ReadData(const fs::path& folder, const SavedGame& game, std::string& data) {
    const fs::path file = Dir(folder, game.metadata.name) / (game.version + ".dat");
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec == std::errc::no_such_file_or_directory)
        return SavedGameStatus::NotFound; // replaced by another device since it was opened
    if (ec) {
        Log::Warning("[cloud] {0} does not read: {1}", file.string(), ec.message());
        return SavedGameStatus::Unreadable;
    }
    if (size > kMaxSavedGameBytes) {
        Log::Warning("[cloud] {0} is too large ({1} bytes)", file.string(), size);
        return SavedGameStatus::TooLarge;
    }
    std::string error;
    std::optional<std::string> text = ReadFileText(file, &error);
    // The size recorded at commit time reveals a data file that is cut short, such as one only
    // partly copied by the synchronisation.
    if (!text || static_cast<std::int64_t>(text->size()) != game.metadata.size) {
        Log::Warning("[cloud] {0} does not read: {1}", file.string(),
                     text ? "its size differs from its metadata" : error);
        return SavedGameStatus::Unreadable;
    }
    data = std::move(*text);
    return SavedGameStatus::Success;
}

// The keys have to match those ReadMetadata demands: leaving one out or renaming it makes the
// versions written here unreadable.
std::string MetadataText(const StoredVersion& v) {
    const SavedGameMetadata& m = v.game.metadata;
    return nlohmann::json{{"name", m.name},
                          {"description", m.description},
                          {"deviceName", m.deviceName},
                          {"modificationDate", m.modifiedMs},
                          {"playedTime", m.playedTimeMs},
                          {"size", m.size},
                          {"version", v.game.version},
                          {"base", v.base}}
        .dump(2);
}

// Failures are not reported. A base that stays behind is no head, because its successor names it;
// a rejected version that stays behind shows up as a conflict again at the next scan.
void RemoveVersion(const fs::path& dir, const std::string& version) {
    std::error_code ec;
    fs::remove(dir / (version + ".json"), ec); // metadata first: a version without it is ignored
    fs::remove(dir / (version + ".dat"), ec);
}

// Data first, then the metadata that makes the version visible.
// With `create` the folder and its parents are made as needed; without, the folder must exist:
// a synchronised folder that went away (an unmounted share) fails the write instead of quietly
// becoming a local folder.
bool EnsureFolder(const fs::path& folder, bool create, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    if (create)
        fs::create_directories(folder, ec);
    else
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec)
        error = folder.string() + ": " + ec.message();
    return !ec;
}

SavedGameStatus WriteVersion(const fs::path& folder, bool createFolder, const StoredVersion& v,
                             std::string_view data) {
    const fs::path dir = Dir(folder, v.game.metadata.name);
    std::error_code ec;
    std::string error;
    // `ec` decides whether anything is written and `error` carries the text for the log;
    // EnsureFolder fills only the text, so `ec` is set by hand. create_directory also returns
    // false for a folder that already exists, hence the test of `ec` and not of its result.
    if (!EnsureFolder(folder, createFolder, error))
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    else if (fs::create_directory(dir, ec); ec)
        error = dir.string() + ": " + ec.message();
    else if (fs::is_symlink(dir, ec)) {
        // Links are refused here as in ScanName, so a version is not written into a folder
        // elsewhere.
        ec = std::make_error_code(std::errc::operation_not_permitted);
        error = dir.string() + ": a link, not a folder of the store";
    }
    // Scans go by the .json files, so stopping between the two writes leaves only a data file that
    // no scan picks up. In the other order a version could be visible without its data.
    if (!ec && WriteFileAtomic(dir / (v.game.version + ".dat"), data, &error) &&
        WriteFileAtomic(dir / (v.game.version + ".json"), MetadataText(v), &error))
        return SavedGameStatus::Success;
    Log::Error("[cloud] saving '{0}' failed: {1}", v.game.metadata.name, error);
    RemoveVersion(dir, v.game.version);
    return SavedGameStatus::WriteFailed;
}

// Ends in one of three ways: no version yet creates an empty first one, a single head is returned
// as it is, and several heads come back as a conflict together with their data.
SavedGameOpenResult OpenNow(const Context& c, const std::string& name,
                            const std::string& newVersion) {
    SavedGameOpenResult result;
    if (!ValidName(name)) {
        result.status = SavedGameStatus::InvalidName;
        return result;
    }
    Scan scan = ScanName(c.folder, name);
    // Only NotFound creates a game. An unreadable one is reported instead, so that a new first
    // version is not put beside files that may still be recovered.
    if (scan.status == SavedGameStatus::NotFound) {
        StoredVersion created;
        created.game.metadata = {name, "", c.device, c.now, 0, 0};
        created.game.version = newVersion;
        result.status = WriteVersion(c.folder, c.createFolder, created, "");
        if (result.status == SavedGameStatus::Success)
            result.game = std::move(created.game);
        return result;
    }
    result.status = scan.status;
    if (scan.status != SavedGameStatus::Success)
        return result;
    // The data is not loaded here; Read fetches it when asked.
    if (scan.heads.size() == 1) {
        result.game = std::move(scan.heads.front().game);
        return result;
    }
    SavedGameConflict conflict{name, {}};
    // The caller needs the data of all heads to choose between them, so the first one that fails
    // to read ends the call with its status and no conflict. That includes NotFound, when another
    // device removed the version after the scan.
    for (auto& head : scan.heads) {
        SavedGameVersion version{std::move(head.game), {}};
        result.status = ReadData(c.folder, version.game, version.data);
        if (result.status != SavedGameStatus::Success)
            return result;
        conflict.versions.push_back(std::move(version));
    }
    result.status = SavedGameStatus::Conflict;
    result.conflict = std::move(conflict);
    return result;
}

std::vector<SavedGameMetadata> ListNow(const fs::path& folder) {
    std::vector<SavedGameMetadata> list;
    std::error_code ec;
    // A store folder that does not exist yet is an empty list, not an error.
    if (!fs::is_directory(folder, ec))
        return list;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_directory(ec))
            continue;
        // The name comes from the metadata; the folder must be that name's folder. A folder
        // with a dot in its name is never one (escaped names have none): others keep their
        // files there.
        const fs::path dir = entry.path();
        if (dir.filename().string().find('.') != std::string::npos)
            continue;
        std::optional<std::string> name;
        // Any version can tell the name, so the loop stops at the first metadata file, whether or
        // not it could be read.
        for (const auto& file : fs::directory_iterator(dir, ec)) {
            std::string error;
            if (file.path().extension() != ".json" || !IsVersion(file.path().stem().string()))
                continue;
            if (auto v = ReadMetadata(file.path(), error))
                name = v->game.metadata.name;
            break;
        }
        Scan scan;
        // ScanName goes to the folder derived from the name, not to this one. Without the
        // comparison, a folder "x" whose metadata says "y" would list "y" twice.
        if (name && FolderSavedGames::EscapeName(*name) == dir.filename().string())
            scan = ScanName(folder, *name);
        else
            scan.status = SavedGameStatus::Unreadable;
        // A game in conflict is listed once, with the metadata of its newest head. One that
        // vanished during the listing is NotFound and left out without a warning.
        if (scan.status == SavedGameStatus::Success)
            list.push_back(std::move(scan.heads.front().game.metadata));
        else if (scan.status == SavedGameStatus::Unreadable)
            Log::Warning("[cloud] skipping {0}: it does not read", dir.string());
    }
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.modifiedMs != b.modifiedMs ? a.modifiedMs > b.modifiedMs : a.name < b.name;
    });
    return list;
}

} // namespace

// Percent-encodes each byte other than ASCII letters, digits, '-' and '_': "my save.1" becomes
// "my%20save%2E1". '%' is itself encoded as "%25", so two different names cannot give the same
// text. ListNow relies on this when it compares folder names.
std::string FolderSavedGames::EscapeName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char ch : name) {
        // Bytes from 0x80 up can be negative as plain char, and the shift below would then index
        // before the start of `kHex`.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_') {
            escaped += ch;
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

FolderSavedGames::FolderSavedGames(MainThreadDispatcher& dispatcher,
                                   FolderSavedGamesOptions options,
                                   std::unique_ptr<ISavedGamePresenter> presenter)
    : dispatcher_(dispatcher), options_(std::move(options)), presenter_(std::move(presenter)),
      versionBits_(std::random_device{}()) {
    // The machine's name stands in for an empty one, looked up once here; Commit writes it into
    // the metadata of each version.
    if (options_.deviceName.empty())
        options_.deviceName = DeviceName();
}

FolderSavedGames::~FolderSavedGames() = default;

std::int64_t FolderSavedGames::Now() const {
    return options_.utcNowMs ? options_.utcNowMs() : UtcNowMilliseconds();
}

// Digits come out lowest first: 0x1F gives "f1" followed by fourteen zeros. The callers draw the
// version before handing work over, so the generator is never used from the worker.
std::string FolderSavedGames::NewVersion() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string version;
    std::uint64_t bits = versionBits_();
    for (std::size_t i = 0; i < kVersionLength; ++i, bits >>= 4)
        version += kHex[bits & 15];
    return version;
}

// Runs `work(context)` on the worker and hands its answer to `done` on the main thread.
template <class F> void FolderSavedGames::OnWorker(F work) {
    // The captures, Now() among them, are evaluated on the calling thread. The task holds copies
    // of the options and a reference to the dispatcher but no `this`, so it reads no member of the
    // store while running; the dispatcher has to outlive it.
    worker_.Run([&dispatcher = dispatcher_,
                 c = Context{options_.folder, options_.deviceName, Now(), options_.createFolder},
                 work = std::move(work)]() mutable { dispatcher.Post(work(c)); });
}

void FolderSavedGames::List(ListDone done) {
    OnWorker([done = std::move(done)](const Context& c) mutable {
        // ListNow runs while this capture is being built, still on the worker; only the body of
        // the returned lambda runs on the main thread. Open uses the same arrangement.
        return [list = ListNow(c.folder), done = std::move(done)]() mutable {
            if (done)
                done(SavedGameStatus::Success, std::move(list));
        };
    });
}

void FolderSavedGames::Open(const std::string& name, OpenDone done) {
    // The version is drawn in advance although it is used only if the game does not exist yet.
    OnWorker([name, version = NewVersion(), done = std::move(done)](const Context& c) mutable {
        return [result = OpenNow(c, name, version), done = std::move(done)]() mutable {
            if (done)
                done(std::move(result));
        };
    });
}

// Resolves by removing the versions that were not chosen and opening the game again; the chosen
// one is not rewritten.
void FolderSavedGames::ResolveConflict(const SavedGameConflict& conflict, std::size_t chosen,
                                       OpenDone done) {
    std::vector<std::string> dropped;
    for (std::size_t i = 0; i < conflict.versions.size(); ++i)
        if (i != chosen)
            dropped.push_back(conflict.versions[i].game.version);
    // With `chosen` out of range, `dropped` holds all versions, and removing them would lose the
    // game. `valid` prevents that, and the answer is NotFound.
    const bool valid = chosen < conflict.versions.size();
    OnWorker([name = conflict.name, dropped = std::move(dropped), valid, version = NewVersion(),
              done = std::move(done)](const Context& c) mutable {
        SavedGameOpenResult result;
        result.status = SavedGameStatus::NotFound;
        if (valid && ValidName(name)) {
            // The conflict is handed in by the caller, so its strings are checked before they
            // become paths of files to delete.
            for (const auto& v : dropped)
                if (IsVersion(v))
                    RemoveVersion(Dir(c.folder, name), v);
            // Scans afresh, so a version another device committed in the meantime leads to a new
            // conflict instead of being overlooked.
            result = OpenNow(c, name, version);
        }
        return [result = std::move(result), done = std::move(done)]() mutable {
            if (done)
                done(std::move(result));
        };
    });
}

void FolderSavedGames::Read(const SavedGame& game, ReadDone done) {
    OnWorker([game, done = std::move(done)](const Context& c) mutable {
        std::string data;
        SavedGameStatus status = SavedGameStatus::InvalidName;
        // Both parts of the path come from the caller: a bad name answers InvalidName, and a
        // malformed version NotFound, since no such file can belong to the store.
        if (ValidName(game.metadata.name))
            status = IsVersion(game.version) ? ReadData(c.folder, game, data)
                                             : SavedGameStatus::NotFound;
        return [status, data = std::move(data), done = std::move(done)]() mutable {
            if (done)
                done(status, std::move(data));
        };
    });
}

void FolderSavedGames::Commit(const SavedGame& game, std::string data,
                              const SavedGameChange& change, CommitDone done) {
    OnWorker([game, data = std::move(data), change, version = NewVersion(),
              done = std::move(done)](const Context& c) mutable {
        StoredVersion next;
        // Starts from the metadata the caller holds, so a description or played time missing from
        // `change` carries over.
        next.game.metadata = game.metadata;
        next.game.metadata.deviceName = c.device;
        next.game.metadata.modifiedMs = c.now;
        next.game.metadata.size = static_cast<std::int64_t>(data.size());
        if (change.description)
            next.game.metadata.description = *change.description;
        if (change.playedTimeMs)
            next.game.metadata.playedTimeMs = *change.playedTimeMs;
        next.game.version = version;
        // Without a well-formed version the commit counts as a first one and removes nothing
        // afterwards.
        next.base = IsVersion(game.version) ? game.version : "";
        SavedGameStatus status = SavedGameStatus::Success;
        if (!ValidName(game.metadata.name))
            status = SavedGameStatus::InvalidName;
        else if (data.size() > kMaxSavedGameBytes)
            status = SavedGameStatus::TooLarge;
        else
            status = WriteVersion(c.folder, c.createFolder, next, data);
        // The old version goes only after the new one is completely written. If the program stops
        // in between, both exist, but the new one names the old as its base and is the only head
        // of the two.
        if (status == SavedGameStatus::Success && !next.base.empty())
            RemoveVersion(Dir(c.folder, game.metadata.name), next.base);
        // After a failure the caller gets its own version back and can commit over the same base
        // again.
        SavedGame committed = status == SavedGameStatus::Success ? next.game : game;
        return [status, committed = std::move(committed), done = std::move(done)]() mutable {
            if (done)
                done(status, std::move(committed));
        };
    });
}

void FolderSavedGames::Delete(const std::string& name, StatusDone done) {
    OnWorker([name, done = std::move(done)](const Context& c) mutable {
        SavedGameStatus status = SavedGameStatus::InvalidName;
        if (ValidName(name)) {
            std::error_code ec;
            const fs::path dir = Dir(c.folder, name);
            if (!fs::is_directory(dir, ec)) {
                status = SavedGameStatus::NotFound;
            } else {
                // Takes the folder with all its versions, conflicting ones included; where the
                // folder is a link, only the link is removed. After an error some of the files may
                // already be gone.
                fs::remove_all(dir, ec);
                status = ec ? SavedGameStatus::WriteFailed : SavedGameStatus::Success;
                if (ec)
                    Log::Error("[cloud] deleting '{0}' failed: {1}", name, ec.message());
            }
        }
        return [status, done = std::move(done)] {
            if (done)
                done(status);
        };
    });
}

void FolderSavedGames::ShowSelectUI(const std::string& title, int maxEntries, bool allowCreate,
                                    bool allowDelete, SelectDone done) {
    List([this, alive = std::weak_ptr(alive_), title, maxEntries, allowCreate, allowDelete,
          done = std::move(done)](SavedGameStatus, std::vector<SavedGameMetadata> list) mutable {
        // The answer arrives later, when the store may already be destroyed, so `alive` is tested
        // before `presenter_`, a member, is read. Either case ends as Canceled, so `done` still
        // gets its answer.
        if (!alive.lock() || !presenter_) {
            Log::Warning("[cloud] no saved-game selection screen");
            if (done)
                done(SavedGameStatus::Canceled, std::nullopt);
            return;
        }
        // A negative maximum means no limit. The list is sorted newest first, so the cut drops the
        // oldest: of 12 games with a maximum of 10, the two oldest go.
        if (maxEntries >= 0 && list.size() > static_cast<std::size_t>(maxEntries))
            list.resize(static_cast<std::size_t>(maxEntries));
        presenter_->ShowSelection(
            {title, std::move(list), allowCreate, allowDelete},
            [done = std::move(done)](std::optional<SavedGameMetadata> chosen) {
                // Closing the screen without a choice arrives as an empty optional and is reported
                // as Canceled.
                const auto status = chosen ? SavedGameStatus::Success : SavedGameStatus::Canceled;
                if (done)
                    done(status, std::move(chosen));
            });
    });
}

void FolderSavedGames::SetPresenter(std::unique_ptr<ISavedGamePresenter> presenter) {
    presenter_ = std::move(presenter);
}

} // namespace engine
