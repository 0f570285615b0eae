#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/settings_database.h"

namespace engine {

// The player's saved settings: integer and string values by exact, case-sensitive key, like a
// phone game's player prefs. Reads and writes work on memory and are seen by every later read at
// once; Commit() (called by the engine once at the end of each frame) writes that frame's changes
// to the SQLite file in one transaction, all or none.
//
// A file that is not a usable settings database (damaged, or not the game's by its application id,
// or with another program's log beside it) is never opened half-way or overwritten: it is moved
// aside under a new name with its log files, every byte kept, one escaped log line names the full
// paths, and the store starts empty on a fresh file. A file that cannot be used at all (locked,
// unreadable, not a regular file: a FIFO would block the start for ever) is left alone and the
// store keeps working in memory only. A file without an id that holds only the game's table was
// written before files were stamped: it is kept and stamped.
class SettingsStore {
public:
    static constexpr std::string_view DefaultFileName = "settings.sqlite";
    static constexpr int ApplicationId = SettingsDatabase::ApplicationId;

    // $XDG_DATA_HOME/APP, or ~/.local/share/APP when that is unset or not absolute, for the app
    // named `appName`; empty when there is no home folder either. Throws std::invalid_argument
    // unless the name is one plain folder name.
    static std::filesystem::path DefaultDirectory(std::string_view appName);

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates the file and its parent directories and loads every value. Never throws
    // for a bad file; closes a store that was open first.
    void Open(const std::filesystem::path& file);
    // A store with no file behind it, for tests of game rules.
    void OpenInMemory();
    // Commits what is pending, closes the file and forgets every value.
    void Close();
    [[nodiscard]] bool IsOpen() const noexcept { return isOpen_; }
    // False for OpenInMemory() and for a store that had to fall back to memory.
    [[nodiscard]] bool IsPersistent() const noexcept { return database_.IsOpen(); }
    // The file given to Open(), even when the store had to fall back to memory; empty otherwise.
    [[nodiscard]] const std::filesystem::path& File() const noexcept { return file_; }

    [[nodiscard]] bool HasKey(std::string_view key) const;
    // 0 for an absent key and for a key that holds a string.
    [[nodiscard]] int GetInt(std::string_view key) const;
    // "" for an absent key and for a key that holds an integer.
    [[nodiscard]] std::string GetString(std::string_view key) const;

    // Writing a value equal to the one held is not a change: no allocation and nothing to commit.
    // Writing the other type replaces the value held.
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    // The game never deletes; tests and scenario scripts do, as wiping the app's data would.
    void DeleteKey(std::string_view key);

    // Writes the pending changes in one transaction. With nothing pending it touches no file.
    // On failure (disk full, read-only, locked) it logs once and keeps the changes pending, so
    // the next Commit() retries them.
    void Commit();
    [[nodiscard]] bool HasPendingChanges() const noexcept { return !dirty_.empty(); }

private:
    enum class Kind : std::uint8_t { Int, String, Deleted };

    struct Entry {
        Kind kind = Kind::Deleted;
        bool dirty = false;
        int intValue = 0;
        std::string stringValue;
    };

    // Transparent, so a string_view key is looked up without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    const Entry* Find(std::string_view key) const;
    EntryMap::value_type& Add(std::string_view key);
    void MarkDirty(EntryMap::value_type& node);
    SettingsDatabase::OpenResult Load();
    bool WritePending();
    void FinishCommit();
    void ReportCommitFailure(const std::string& reason);
    void StartFresh(const std::string& reason);
    void FallBackToMemory(const std::string& why);
    std::string FileName() const;

    EntryMap entries_;
    // Nodes of entries_ changed since the last commit. Map nodes never move, and a deleted key
    // stays as a tombstone until its deletion is committed, so these pointers stay valid.
    std::vector<EntryMap::value_type*> dirty_;
    SettingsDatabase database_;
    std::filesystem::path file_;
    bool isOpen_ = false;
    int failedCommits_ = 0;
};

}  // namespace engine
