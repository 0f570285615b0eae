/*
 * Keeps parsed scene documents in memory, so loading the same text again skips the parse. A load
 * calls For, which waits for a background read of that file if one is pending, then has Take
 * return the kept entry or parse a new one. ReadAhead fills the same list from another thread, and
 * one mutex guards the list, the pending reads and the template-check results.
 */
#include "engine/core/scene_document_cache.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "engine/base/regular_file.h"
#include "engine/base/resources.h"

namespace engine {

SceneDocumentCache& SceneDocumentCache::Instance() {
    static SceneDocumentCache cache;
    return cache;
}

std::shared_ptr<SceneDocumentCache::Entry> SceneDocumentCache::For(const std::string& file,
                                                                   const std::string& text) {
    WaitForReadAhead(file);
    return Take(file, text);
}

void SceneDocumentCache::ReadAhead(const std::string& file) {
#ifdef __EMSCRIPTEN__
    // The browser's build has no threads: the file is parsed when it is first loaded.
    (void)file;
#else
    // Resolved on the calling thread; the task gets its own copies of the path and name, as it may
    // outlive this call.
    const std::filesystem::path path = Resources::Resolve(file);
    const std::lock_guard lock(mutex_);
    // A file stays listed after its read has been waited for, so later calls for it start nothing.
    if (std::ranges::any_of(ahead_, [&](const ReadingAhead& r) { return r.File == file; })) return;
    auto readAndParse = [this, file, path] {
        try {
            FileRead read = ReadRegularFile(path, kMaxFileBytes, "a scene file");
            if (read.Ok()) Take(file, read.Bytes);
        } catch (const std::exception&) {
            // Reported by the load itself.
        }
    };
    try {
        ahead_.push_back({file, std::async(std::launch::async, readAndParse)});
    } catch (const std::system_error&) {
        // No thread to be had: the file is parsed when it is first loaded.
    }
#endif
}

bool SceneDocumentCache::TemplatesChecked(const Entry& entry, const std::vector<FieldOverride>& overrides) {
    const std::lock_guard lock(mutex_);
    return entry.TemplatesCheckedWith == overrides;
}

void SceneDocumentCache::SetTemplatesChecked(Entry& entry, const std::vector<FieldOverride>& overrides) {
    // Entries are shared between loads, so this field is written under the lock too; the new list
    // replaces the previous one.
    const std::lock_guard lock(mutex_);
    entry.TemplatesCheckedWith = overrides;
}

std::shared_ptr<SceneDocumentCache::Entry> SceneDocumentCache::Find(const std::string& file, std::size_t size,
                                                                    std::size_t hash) {
    const std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->File != file || (*it)->Size != size || (*it)->Hash != hash) continue;
        // Moves the hit to the front and keeps the others in order: a hit on C in A, B, C gives C,
        // A, B.
        std::rotate(entries_.begin(), it, it + 1);
        return entries_.front();
    }
    return nullptr;
}

std::shared_ptr<SceneDocumentCache::Entry> SceneDocumentCache::Take(const std::string& file,
                                                                    const std::string& text) {
    const std::size_t hash = std::hash<std::string_view>{}(text);
    if (std::shared_ptr<Entry> kept = Find(file, text.size(), hash)) return kept;
    // Parsed outside the lock: a read-ahead of a large file holds no load of another one back.
    auto entry =
        std::make_shared<Entry>(Entry{file, text.size(), hash, SceneDocument::Parse(file, text), {}});
    const std::lock_guard lock(mutex_);
    // Goes before the size check, so new text for a kept file replaces its old entry without
    // pushing out another file's.
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) { return e->File == file; });
    // The last entry is the least recently used; whoever still holds its pointer keeps it alive.
    if (entries_.size() >= kKept) entries_.pop_back();
    entries_.insert(entries_.begin(), entry);
    return entry;
}

void SceneDocumentCache::WaitForReadAhead(const std::string& file) {
    std::future<void> done;
    {
        const std::lock_guard lock(mutex_);
        auto it = std::ranges::find_if(ahead_, [&](const ReadingAhead& r) { return r.File == file; });
        if (it == ahead_.end() || !it->Done.valid()) return;
        done = std::move(it->Done);
    }
    // Waits with the mutex released, since the task needs it in Take to finish.
    done.wait();
}

}  // namespace engine
