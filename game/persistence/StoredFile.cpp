/*
 * Reads, sets aside and replaces a stored file, turning each failure into a log entry and a result
 * the caller can test. The FileText from ReadStoredFile is what KeepUnloadableFile later takes, so
 * the copy is made from the text that was actually refused. KeepUnloadableFile has to run before
 * WriteStoredFile, which replaces the file at the same path.
 */
#include "game/persistence/StoredFile.h"

#include <string>
#include <system_error>

#include "engine/log/Log.h"

namespace Vexa {

namespace {
constexpr std::string_view kKeptSuffix = ".corrupt";
}

engine::FileText ReadStoredFile(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::string error;
    // A leftover that cannot be removed costs only a warning; the read below goes ahead.
    if (!engine::RemoveFileIfPresent(temporary, &error))
        engine::Log::Warning("{0}", error);
    return engine::ReadRegularFile(path, kStoredFileMaxBytes);
}

bool KeepUnloadableFile(const std::filesystem::path& path, const engine::FileText& file,
                        std::string_view what) {
    if (file.problem == engine::FileReadProblem::missing)
        return true;
    std::string error;
    const std::optional<std::filesystem::path> kept =
        engine::KeepAside(path, kKeptSuffix, file.text ? &*file.text : nullptr, &error);
    if (kept) {
        engine::Log::Warning("unreadable {0} kept as {1}", what, kept->string());
    } else {
        engine::Log::Error("{0}", error);
    }
    return kept.has_value();
}

bool WriteStoredFile(const std::filesystem::path& path, std::string_view text,
                     std::string_view mismatchMessage) {
    if (const std::filesystem::path folder = path.parent_path(); !folder.empty()) {
        std::error_code code;
        std::filesystem::create_directories(folder, code);
        // The code is tested, not the return value, because create_directories also returns false
        // when the folder already exists.
        if (code) {
            engine::Log::Error("cannot create folder '{0}': {1}", folder.string(), code.message());
            return false;
        }
    }
    std::string error;
    if (!engine::WriteFileAtomic(path, text, &error)) {
        engine::Log::Error("{0}", error);
        return false;
    }
    // Reading from the path again makes true mean that the file gave back exactly these bytes.
    const std::optional<std::string> back = engine::ReadFileText(path, &error);
    if (!back) {
        engine::Log::Error("{0}", error);
        return false;
    }
    if (*back != text) {
        engine::Log::Error("{0}", mismatchMessage);
        return false;
    }
    return true;
}

} // namespace Vexa
