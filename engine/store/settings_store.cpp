/*
 * Answers reads from a hash map and saves changes to a SQLite file in batches. Open() loads the
 * rows into entries_, a setter edits an entry and queues its node through MarkDirty(), and
 * Commit() writes the queue in one transaction before FinishCommit() empties it. An unreadable
 * file is moved aside by StartFresh(), an unusable one ends in FallBackToMemory(), and from then
 * on the closed database is what tells Commit() to skip writing. dirty_ holds raw pointers into
 * entries_, so code that erases an entry must also take it off the queue.
 */
#include "engine/store/settings_store.h"

#include <array>
#include <ctime>
#include <system_error>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/base/log.h"
#include "engine/base/printable.h"
#include "engine/base/user_directory.h"
#include "engine/store/settings_database.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite keeps a file's unfinished work beside it. They travel with the file they belong to: a
// stale log left behind would be replayed into the fresh file that takes the old one's place.
constexpr std::array<std::string_view, 3> SidecarSuffixes = {"-wal", "-journal", "-shm"};

// In a browser the data folder is in the page's memory, mirrored to its persistent storage by the
// page (web/pre.js) once each commit is in: a closed tab loses at most the commit being copied.
void PersistCommit() {
#ifdef __EMSCRIPTEN__
    EM_ASM(if (Module.persistData) Module.persistData(););
#endif
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// symlink_status looks at the link itself, so a dangling link still counts as a name in use. A
// status that cannot be read counts as absent.
bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::symlink_status(file, error).type() != fs::file_type::not_found && !error;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    const std::size_t size = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return {text.data(), size};
}

// A name no earlier moved-aside file holds, so a second bad file never overwrites the first.
fs::path FreeAsideName(const fs::path& file) {
    fs::path base = WithSuffix(file, ".corrupt-" + TimeStamp());
    fs::path candidate = base;
    // The bare time stamp is tried first, so the first clash yields "-2" and the next "-3".
    for (int counter = 2; Exists(candidate); ++counter) {
        // Appended rather than "-" + number: g++ 12's -Wrestrict misreads that pattern at -O3.
        std::string suffix = "-";
        suffix += std::to_string(counter);
        candidate = WithSuffix(base, suffix);
    }
    return candidate;
}

struct MoveResult {
    fs::path aside;
    std::string error;
};

// The main file goes first: if that rename fails, its sidecars have not been touched and still
// match it. Each sidecar then takes the new name plus its own suffix, the pairing SQLite looks for
// when the moved file is opened.
MoveResult MoveAside(const fs::path& file) {
    MoveResult result{FreeAsideName(file), {}};
    std::error_code error;
    fs::rename(file, result.aside, error);
    if (error) return {{}, error.message()};
    for (const std::string_view suffix : SidecarSuffixes) {
        const fs::path sidecar = WithSuffix(file, suffix);
        if (Exists(sidecar)) fs::rename(sidecar, WithSuffix(result.aside, suffix), error);
    }
    return result;
}

void ReleaseString(std::string& text) {
    if (text.capacity() > 0) std::string().swap(text);
}

}  // namespace

fs::path SettingsStore::DefaultDirectory(std::string_view appName) {
    return UserDirectory("XDG_DATA_HOME", fs::path(".local") / "share", appName);
}

SettingsStore::~SettingsStore() {
    Close();
}

void SettingsStore::Open(const fs::path& file) {
    Close();
    // Set before any check can fail, since FallBackToMemory() logs the name and leaves the store
    // open.
    file_ = file;
    isOpen_ = true;

    std::error_code ignored;
    // Tested ahead of Load() so that a folder in the file's place cannot reach StartFresh() and be
    // renamed. A missing file is no directory and goes on to be created.
    if (fs::is_directory(file, ignored)) return FallBackToMemory("it is a directory");
    const fs::path parent = file.parent_path();
    std::error_code error;
    if (!parent.empty()) fs::create_directories(parent, error);
    if (error) return FallBackToMemory("its folder cannot be created: " + error.message());

    const auto opened = Load();
    if (opened.outcome == SettingsDatabase::Outcome::Opened) return;
    if (opened.outcome == SettingsDatabase::Outcome::Unavailable) return FallBackToMemory(opened.reason);
    StartFresh(opened.reason);
}

void SettingsStore::OpenInMemory() {
    Close();
    isOpen_ = true;
}

void SettingsStore::Close() {
    if (!isOpen_) return;
    // Must run while the database is open and the entries exist. Whatever is still queued
    // afterwards failed to save and is dropped below, hence the error.
    Commit();
    if (HasPendingChanges() && database_.IsOpen()) {
        Log::Error("Settings store " + FileName() + " closed with " + std::to_string(dirty_.size()) +
                   " unsaved changes");
    }
    dirty_.clear();
    entries_.clear();
    database_.Close();
    file_.clear();
    isOpen_ = false;
    failedCommits_ = 0;
}

// Copies each row into entries_ with dirty left false, so loaded values are not written back. A
// key that came twice would keep the later row.
SettingsDatabase::OpenResult SettingsStore::Load() {
    entries_.clear();
    auto result = database_.Open(file_, [this](const SettingsDatabase::Row& row) {
        Entry entry;
        entry.kind = row.isInt ? Kind::Int : Kind::String;
        entry.intValue = row.intValue;
        entry.stringValue = row.stringValue;
        entries_.insert_or_assign(std::string(row.key), std::move(entry));
    });
    // A load that failed half-way must not leave half a store behind.
    if (result.outcome != SettingsDatabase::Outcome::Opened) entries_.clear();
    if (database_.SkippedRows() > 0) {
        Log::Warning("Settings store " + FileName() + " ignored " + std::to_string(database_.SkippedRows()) +
                     " rows that hold no single integer or string value");
    }
    return result;
}

void SettingsStore::StartFresh(const std::string& reason) {
    const MoveResult moved = MoveAside(file_);
    if (!moved.error.empty()) {
        return FallBackToMemory("it was unreadable (" + reason +
                                ") and cannot be moved aside: " + moved.error);
    }
    Log::Warning("Settings store " + FileName() + " was unreadable (" + Printable(reason) +
                 "); moved aside to " + Printable(fs::absolute(moved.aside).string()) +
                 ", starting with an empty store");
    // The old path is free now, so this load starts on a new file. A second failure ends in memory
    // instead of another move, which rules out a loop.
    const auto reopened = Load();
    if (reopened.outcome != SettingsDatabase::Outcome::Opened) FallBackToMemory(reopened.reason);
}

void SettingsStore::FallBackToMemory(const std::string& why) {
    database_.Close();
    entries_.clear();
    Log::Error("Settings store " + FileName() + " cannot be used (" + Printable(why) +
               "); keeping settings in memory only for this run");
}

std::string SettingsStore::FileName() const {
    std::error_code error;
    const fs::path full = fs::absolute(file_, error);
    return Printable((error ? file_ : full).string());
}

const SettingsStore::Entry* SettingsStore::Find(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.kind == Kind::Deleted) return nullptr;
    return &found->second;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int SettingsStore::GetInt(std::string_view key) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->kind == Kind::Int ? entry->intValue : 0;
}

std::string SettingsStore::GetString(std::string_view key) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->kind == Kind::String ? entry->stringValue : std::string();
}

// A new entry starts as Kind::Deleted and not dirty; the caller must set its kind and value and
// then call MarkDirty().
SettingsStore::EntryMap::value_type& SettingsStore::Add(std::string_view key) {
    return *entries_.try_emplace(std::string(key)).first;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    const auto found = entries_.find(key);
    // The kind is compared as well as the number: DeleteKey() leaves intValue at 0, so without it
    // SetInt(key, 0) on a tombstone would look unchanged and the key would stay deleted.
    if (found != entries_.end() && found->second.kind == Kind::Int && found->second.intValue == value) return;
    auto& node = found != entries_.end() ? *found : Add(key);
    node.second.kind = Kind::Int;
    node.second.intValue = value;
    ReleaseString(node.second.stringValue);
    MarkDirty(node);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    const auto found = entries_.find(key);
    if (found != entries_.end() && found->second.kind == Kind::String && found->second.stringValue == value) {
        return;
    }
    auto& node = found != entries_.end() ? *found : Add(key);
    node.second.kind = Kind::String;
    node.second.intValue = 0;
    node.second.stringValue.assign(value);
    MarkDirty(node);
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.kind == Kind::Deleted) return;
    // The node stays in the map to carry the deletion to WritePending(). Setting and deleting a
    // key within one frame leaves one queued node and ends as one Erase().
    found->second.kind = Kind::Deleted;
    found->second.intValue = 0;
    ReleaseString(found->second.stringValue);
    MarkDirty(*found);
}

// The flag keeps a node from being queued twice. WritePending() reads the entry at commit time, so
// three writes to one key in a frame save just the last value.
void SettingsStore::MarkDirty(EntryMap::value_type& node) {
    if (node.second.dirty) return;
    node.second.dirty = true;
    dirty_.push_back(&node);
}

void SettingsStore::Commit() {
    if (dirty_.empty()) return;
    // Without a file the queue is still settled, or it would grow and tombstones would pile up.
    if (!database_.IsOpen()) return FinishCommit();
    if (!WritePending()) {
        // Read before Rollback(), whose own SQLite call may replace the last error.
        const std::string reason = database_.LastError();
        database_.Rollback();
        return ReportCommitFailure(reason);
    }
    if (failedCommits_ > 0) {
        Log::Warning("Settings store " + FileName() + " saved again after " + std::to_string(failedCommits_) +
                     " failed commits");
    }
    failedCommits_ = 0;
    FinishCommit();
    PersistCommit();
}

// Stops at the first failure and leaves the transaction for Commit() to roll back. Flags and queue
// are untouched here, so the next commit retries the whole batch.
bool SettingsStore::WritePending() {
    if (!database_.Begin()) return false;
    for (const auto* node : dirty_) {
        const Entry& entry = node->second;
        bool written = false;
        switch (entry.kind) {
            case Kind::Int:
                written = database_.WriteInt(node->first, entry.intValue);
                break;
            case Kind::String:
                written = database_.WriteString(node->first, entry.stringValue);
                break;
            case Kind::Deleted:
                written = database_.Erase(node->first);
                break;
        }
        if (!written) return false;
    }
    return database_.CommitTransaction();
}

void SettingsStore::FinishCommit() {
    for (auto* node : dirty_) {
        node->second.dirty = false;
        // Tombstones have done their work once the deletion is on disk.
        if (node->second.kind == Kind::Deleted) entries_.erase(entries_.find(node->first));
    }
    // Pointers to erased tombstones dangle by now, so the queue has to go before anything reads it
    // again.
    dirty_.clear();
}

void SettingsStore::ReportCommitFailure(const std::string& reason) {
    // Once per run of failures: a full disk would otherwise write a line every frame.
    if (failedCommits_++ > 0) return;
    Log::Error("Settings store " + FileName() + " cannot save " + std::to_string(dirty_.size()) +
               " changes (" + reason + "); keeping them to retry at the next commit");
}

}  // namespace engine
