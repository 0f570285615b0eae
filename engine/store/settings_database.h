#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The settings store's SQLite file, private to engine/store: one connection, its prepared
// statements (kept for the connection's life), and the frame transaction. It knows nothing of
// the store's memory or its recovery policy; every failure comes back as a reason the store logs.
class SettingsDatabase {
public:
    // Written in the file's header (PRAGMA application_id), so that the game never takes another
    // program's SQLite file, or a log left beside its own by another program, for its store.
    static constexpr int ApplicationId = 0x4861756c;  // "Haul"

    // A stored value as read back from the file. Views are valid only during the load callback.
    struct Row {
        std::string_view key;
        bool isInt = false;
        int intValue = 0;
        std::string_view stringValue;
    };
    using RowSink = std::function<void(const Row&)>;

    SettingsDatabase();
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Unreadable: the file's content is not a usable settings database (not SQLite, damaged, a
    // schema the store cannot write to); moving it aside is the cure. Unavailable: the content may
    // be fine but cannot be reached now (locked by another process, I/O or permission error);
    // the file must be left alone.
    enum class Outcome { Opened, Unreadable, Unavailable };
    struct OpenResult {
        Outcome outcome = Outcome::Opened;
        std::string reason;
    };

    // Opens or creates the file, checks its integrity, prepares the schema and statements and
    // hands every usable row to the sink. On failure the connection is closed again. Rows that
    // break the one-value rule are skipped and counted in SkippedRows().
    [[nodiscard]] OpenResult Open(const std::filesystem::path& file, const RowSink& sink);
    void Close() noexcept;
    [[nodiscard]] bool IsOpen() const noexcept { return db_ != nullptr; }
    [[nodiscard]] int SkippedRows() const noexcept { return skippedRows_; }

    // One frame's transaction. Each call returns false on failure, with the reason in
    // LastError(); after a failure the caller calls Rollback() and keeps its changes.
    [[nodiscard]] bool Begin();
    [[nodiscard]] bool WriteInt(std::string_view key, int value);
    [[nodiscard]] bool WriteString(std::string_view key, std::string_view value);
    [[nodiscard]] bool Erase(std::string_view key);
    [[nodiscard]] bool CommitTransaction();
    void Rollback() noexcept;
    [[nodiscard]] const std::string& LastError() const noexcept { return lastError_; }

private:
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // A sidecar's bytes as they were before SQLite opened the file, to put back if it is rejected.
    struct SavedFile {
        std::filesystem::path path;
        bool existed = false;
        std::string bytes;
        static SavedFile Read(std::filesystem::path file);
        void Restore() const;
    };

    bool CheckFileTypes(const std::filesystem::path& file);
    bool CheckHeader(const std::filesystem::path& file);
    bool CheckOwner();
    bool Verify();
    bool CreateTableIfMissing();
    void StampIfNeeded();
    void Configure();
    bool PrepareStatements();
    bool Load(const RowSink& sink);
    bool Prepare(Statement& statement, const char* sql);
    bool Fail(int code);
    bool Run(sqlite3_stmt* statement);
    bool BindText(sqlite3_stmt* statement, int index, std::string_view text);
    std::string ErrorText() const;

    sqlite3* db_ = nullptr;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement write_;
    Statement erase_;
    Statement select_;
    std::string lastError_;
    int lastCode_ = 0;
    int skippedRows_ = 0;
    bool needsStamp_ = false;
};

}  // namespace engine
