#include "engine/store/settings_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "engine/base/regular_file.h"

namespace engine {
namespace {

// Exactly one of the two values is set: the store holds one value of one type per key.
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "int_value INTEGER, "
    "str_value TEXT, "
    "CHECK ((int_value IS NULL) <> (str_value IS NULL)))";

// An upsert rather than INSERT OR REPLACE: on a table whose key is not unique it fails to
// prepare, so a foreign schema is caught at open instead of filling up with duplicates.
constexpr const char* WriteSql =
    "INSERT INTO prefs(key, int_value, str_value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, str_value = excluded.str_value";

constexpr std::string_view SqliteHeader{"SQLite format 3\0", 16};

// Opening waits a little for another process that holds the file; frames never wait.
constexpr int OpenBusyTimeoutMs = 1000;

bool IsContentFault(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:     // the schema: no such column, a prefs view, a key that is not unique
        case SQLITE_MISMATCH:  // a rowid table keyed by something that is not an integer
            return true;
        default:
            return false;
    }
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// SQLite's index of the log grows with the log, which the store keeps short; this is far above it.
constexpr std::size_t kMaxIndexBytes = std::size_t{256} << 20;

std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    if (data == nullptr) return {};
    return {data, static_cast<std::size_t>(size)};
}

}  // namespace

SettingsDatabase::SavedFile SettingsDatabase::SavedFile::Read(std::filesystem::path file) {
    SavedFile saved;
    saved.path = std::move(file);
    std::error_code error;
    if (!std::filesystem::is_regular_file(saved.path, error)) return saved;
    FileRead read = ReadRegularFile(saved.path, kMaxIndexBytes, "the store's log index");
    saved.bytes = std::move(read.Bytes);
    saved.existed = read.Ok();
    return saved;
}

void SettingsDatabase::SavedFile::Restore() const {
    std::error_code error;
    if (!existed) {
        std::filesystem::remove(path, error);
        return;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void SettingsDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SettingsDatabase::SettingsDatabase() = default;

SettingsDatabase::~SettingsDatabase() {
    Close();
}

SettingsDatabase::OpenResult SettingsDatabase::Open(const std::filesystem::path& file, const RowSink& sink) {
    Close();
    skippedRows_ = 0;
    needsStamp_ = false;
    lastError_.clear();
    lastCode_ = SQLITE_OK;
    if (!CheckFileTypes(file)) return {Outcome::Unavailable, lastError_};
    if (!CheckHeader(file))
        return {lastCode_ == SQLITE_NOTADB ? Outcome::Unreadable : Outcome::Unavailable, lastError_};

    // Nothing is written to a file before its content has proved usable (a missing table is only
    // created in a file that passed its check), so a file found unusable keeps the bytes it had.
    // SQLite rebuilds the log's index while it reads: its bytes are kept to be put back.
    const SavedFile index = SavedFile::Read(WithSuffix(file, "-shm"));
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int code = sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr);
    // Closing a connection copies its log into the file by default; a rejected file must keep its
    // log as it came, so that is switched on only once the file has proved to be the game's.
    if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const bool ready = (code == SQLITE_OK || Fail(code)) && Verify() && CheckOwner() &&
                       CreateTableIfMissing() && PrepareStatements() && Load(sink);
    if (!ready) {
        OpenResult result{IsContentFault(lastCode_) ? Outcome::Unreadable : Outcome::Unavailable, lastError_};
        Close();
        // Only for a file that will be moved aside: a file that is merely busy may be in use by
        // another process, whose index this must not overwrite.
        if (result.outcome == Outcome::Unreadable) index.Restore();
        return result;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    StampIfNeeded();
    Configure();
    sqlite3_busy_timeout(db_, 0);
    return {};
}

bool SettingsDatabase::CheckFileTypes(const std::filesystem::path& file) {
    // A FIFO would block the first read for ever and a device never ends: only regular files (or
    // links to them) are opened, the store file and the files SQLite keeps beside it alike.
    for (const std::string_view suffix : {std::string_view(), std::string_view("-wal"),
                                          std::string_view("-journal"), std::string_view("-shm")}) {
        struct stat info {};
        if (::stat(WithSuffix(file, suffix).c_str(), &info) != 0) continue;
        if (S_ISREG(info.st_mode)) continue;
        lastCode_ = SQLITE_CANTOPEN;
        lastError_ = suffix.empty() ? "not a regular file"
                                    : "its " + std::string(suffix.substr(1)) + " file is not a regular file";
        return false;
    }
    return true;
}

bool SettingsDatabase::CheckHeader(const std::filesystem::path& file) {
    // SQLite treats a -wal or -journal beside any file it opens as that file's own and replays or
    // resets it before it even reads the header, so a file that is plainly not SQLite must be
    // turned away before SQLite sees it: the files beside it move aside untouched. Non-blocking,
    // and checked again once open, in case something other than a file took its place meanwhile.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return true;  // absent, or for SQLite to report why it cannot be opened
    struct stat info {};
    std::array<char, 16> header{};
    ssize_t size = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) size = ::pread(fd, header.data(), header.size(), 0);
    ::close(fd);
    if (size < 0) {
        lastCode_ = SQLITE_CANTOPEN;
        lastError_ = "not a regular file";
        return false;
    }
    const auto bytes = std::string_view(header.data(), static_cast<std::size_t>(size));
    if (bytes.empty() || bytes == SqliteHeader) return true;
    lastCode_ = SQLITE_NOTADB;
    lastError_ = "not an SQLite database file";
    return false;
}

bool SettingsDatabase::CheckOwner() {
    Statement id;
    if (!Prepare(id, "PRAGMA application_id")) return false;
    if (const int code = sqlite3_step(id.get()); code != SQLITE_ROW) return Fail(code);
    const int found = sqlite3_column_int(id.get(), 0);
    if (found == ApplicationId) return true;
    lastCode_ = SQLITE_NOTADB;
    if (found != 0) {
        lastError_ = "another program's file: application id " + std::to_string(found);
        return false;
    }
    // No id: a new file, or one the game wrote before it stamped its files (its one table and
    // nothing else). Anything more is another program's, which the game must not write into.
    Statement others;
    if (!Prepare(others,
                 "SELECT count(*) FROM sqlite_schema WHERE name <> 'prefs' AND "
                 "name NOT LIKE 'sqlite\\_autoindex\\_prefs\\_%' ESCAPE '\\'")) {
        return false;
    }
    if (const int code = sqlite3_step(others.get()); code != SQLITE_ROW) return Fail(code);
    if (sqlite3_column_int(others.get(), 0) > 0) {
        lastError_ = "another program's file: it holds tables that are not the game's";
        return false;
    }
    lastCode_ = SQLITE_OK;
    needsStamp_ = true;
    return true;
}

void SettingsDatabase::Close() noexcept {
    // Statements first: a connection with live statements would stay open behind our back.
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    write_.reset();
    erase_.reset();
    select_.reset();
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SettingsDatabase::Fail(int code) {
    lastCode_ = code;
    lastError_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return false;
}

bool SettingsDatabase::Verify() {
    // Settings files may come from anywhere (a restored backup, a hand edit): their schema must
    // not be able to run functions with side effects from a trigger or a view.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db_, OpenBusyTimeoutMs);

    Statement check;
    if (!Prepare(check, "PRAGMA integrity_check(1)")) return false;
    const int code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) return Fail(code);
    const std::string_view verdict = ColumnBytes(check.get(), 0);
    if (verdict == "ok") return true;
    lastCode_ = SQLITE_CORRUPT;
    lastError_ = "integrity check: ";
    lastError_.append(verdict);
    return false;
}

bool SettingsDatabase::CreateTableIfMissing() {
    Statement find;
    if (!Prepare(find, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'")) return false;
    const int code = sqlite3_step(find.get());
    if (code != SQLITE_ROW) return Fail(code);
    const bool hasTable = sqlite3_column_int(find.get(), 0) > 0;
    find.reset();
    if (!hasTable && sqlite3_exec(db_, CreateTableSql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(sqlite3_errcode(db_));
    return true;
}

void SettingsDatabase::StampIfNeeded() {
    // A file that cannot take the stamp (read-only) still loads; it is stamped on a later run.
    if (!needsStamp_) return;
    const std::string stamp = "PRAGMA application_id = " + std::to_string(ApplicationId);
    needsStamp_ = sqlite3_exec(db_, stamp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK;
}

void SettingsDatabase::Configure() {
    // WAL with synchronous NORMAL: a commit is one append to the log, with no fsync on the frame
    // that made it. It stays atomic after a crash; a power cut can only lose the newest commits.
    // Where WAL cannot be had (a read-only file) the rollback journal with its default full sync
    // is just as atomic, so a refusal here is no reason to give up a file whose values loaded.
    Statement journal;
    if (!Prepare(journal, "PRAGMA journal_mode=WAL")) return;
    const bool wal = sqlite3_step(journal.get()) == SQLITE_ROW && ColumnBytes(journal.get(), 0) == "wal";
    journal.reset();
    if (wal) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

bool SettingsDatabase::PrepareStatements() {
    return Prepare(begin_, "BEGIN IMMEDIATE") && Prepare(commit_, "COMMIT") &&
           Prepare(rollback_, "ROLLBACK") && Prepare(write_, WriteSql) &&
           Prepare(erase_, "DELETE FROM prefs WHERE key = ?1") &&
           Prepare(select_, "SELECT key, int_value, str_value FROM prefs");
}

bool SettingsDatabase::Prepare(Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (code != SQLITE_OK) return Fail(code);
    return true;
}

bool SettingsDatabase::Load(const RowSink& sink) {
    sqlite3_stmt* select = select_.get();
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const int keyType = sqlite3_column_type(select, 0);
        const int intType = sqlite3_column_type(select, 1);
        const int stringType = sqlite3_column_type(select, 2);
        const bool keyUsable = keyType == SQLITE_TEXT || keyType == SQLITE_BLOB;
        const bool isInt = intType == SQLITE_INTEGER && stringType == SQLITE_NULL;
        const bool isString = intType == SQLITE_NULL && stringType == SQLITE_TEXT;
        const sqlite3_int64 wide = isInt ? sqlite3_column_int64(select, 1) : 0;
        if (!keyUsable || !(isInt || isString) || wide < INT_MIN || wide > INT_MAX) {
            ++skippedRows_;
            continue;
        }
        Row row;
        row.key = ColumnBytes(select, 0);
        row.isInt = isInt;
        row.intValue = static_cast<int>(wide);
        if (isString) row.stringValue = ColumnBytes(select, 2);
        sink(row);
    }
    sqlite3_reset(select);
    if (code != SQLITE_DONE) return Fail(code);
    return true;
}

bool SettingsDatabase::Run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    const bool done = code == SQLITE_DONE || code == SQLITE_ROW;
    if (!done) Fail(code);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

bool SettingsDatabase::BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty value is still a value. The text outlives the
    // step that follows, so SQLite need not copy it.
    const char* data = text.data() != nullptr ? text.data() : "";
    const int code = sqlite3_bind_text64(statement, index, data, static_cast<sqlite3_uint64>(text.size()),
                                         SQLITE_STATIC, SQLITE_UTF8);
    if (code != SQLITE_OK) {
        sqlite3_clear_bindings(statement);
        return Fail(code);
    }
    return true;
}

bool SettingsDatabase::Begin() {
    if (db_ == nullptr) return Fail(SQLITE_MISUSE);
    return Run(begin_.get());
}

bool SettingsDatabase::WriteInt(std::string_view key, int value) {
    sqlite3_stmt* write = write_.get();
    if (!BindText(write, 1, key)) return false;
    sqlite3_bind_int(write, 2, value);
    sqlite3_bind_null(write, 3);
    return Run(write);
}

bool SettingsDatabase::WriteString(std::string_view key, std::string_view value) {
    sqlite3_stmt* write = write_.get();
    if (!BindText(write, 1, key) || !BindText(write, 3, value)) return false;
    sqlite3_bind_null(write, 2);
    return Run(write);
}

bool SettingsDatabase::Erase(std::string_view key) {
    sqlite3_stmt* erase = erase_.get();
    if (!BindText(erase, 1, key)) return false;
    return Run(erase);
}

bool SettingsDatabase::CommitTransaction() {
    return Run(commit_.get());
}

void SettingsDatabase::Rollback() noexcept {
    if (db_ == nullptr || sqlite3_get_autocommit(db_) != 0) return;
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
}

}  // namespace engine
