/*
 * Checks the settings store on real SQLite files in a temporary directory: pending changes and
 * commits, failed saves, bad files moved aside, paths that force it into memory, and the folder
 * taken from the environment. The tests look at the file through RawDatabase, a second connection,
 * and at the process-wide Log for what the store reported, so the fixture starts each test with an
 * empty log and directory. Tables of file makers feed the tests for bad files and for things that
 * are no files. A forked writer killed at random moments checks that reported commits survive
 * whole.
 */
#include "engine/store/settings_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/log_file.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::SettingsStore;

// A file that cannot be opened reads as an empty string, since the stream is at its end from the
// start.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// trunc drops the old content first, so writing fewer bytes leaves no tail of the earlier file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the output of mt19937, so a seed gives the same bytes on every run and a
// failing case can be repeated. Only the low 8 bits of each draw are used.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

fs::path WithSuffixForTest(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Returns copies, so the lines found stay valid after the log grows or is cleared.
std::vector<std::string> LinesContaining(std::string_view part) {
    std::vector<std::string> found;
    for (const std::string& line : Log::Lines()) {
        if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
}

// A second connection to the store's file, the way another process would see it.
class RawDatabase {
public:
    explicit RawDatabase(const fs::path& file) {
        // sqlite3_open also serves to create a missing file, which the makers that build a
        // database from nothing rely on. On failure SQLite normally still gives a handle, which
        // holds the error text and has to be closed like any other.
        if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    }
    ~RawDatabase() { sqlite3_close(db_); }
    // The handle has one owner; a copy would close it a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Runs the statements in `sql` one after another and stops at the first that fails. A failure
    // is recorded without ending the test. The error text is SQLite's own allocation, hence
    // sqlite3_free, which accepts null.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "?");
        }
        sqlite3_free(error);
    }

    // The single number the query returns.
    std::optional<long long> Number(const std::string& sql, std::string_view key = {}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return std::nullopt;
        }
        // The key is bound with its length, not pasted into the SQL, so quotes and zero bytes in
        // it need no escaping. SQLITE_TRANSIENT makes SQLite take its own copy.
        if (sql.find('?') != std::string::npos) {
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        }
        std::optional<long long> result;
        // No row and a NULL column both give nullopt. That is how a key holding text reads through
        // IntOnDisk, as distinct from a stored 0.
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
            result = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
        return result;
    }

    // Closing then leaves the log as a crash would, instead of copying it into the file.
    void KeepLogOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

    // The first column of the first row as text ("" when there is none).
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement and is gone once that is finalized, so it is
            // copied into `result` first.
            const auto* text = sqlite3_column_text(statement, 0);
            if (text != nullptr) result = reinterpret_cast<const char*>(text);
        }
        // After a failed prepare the statement is null, which sqlite3_finalize accepts.
        sqlite3_finalize(statement);
        return result;
    }

    std::optional<long long> IntOnDisk(std::string_view key) {
        return Number("SELECT int_value FROM prefs WHERE key = ?", key);
    }
    // -1 stands for a count that could not be read, which keeps it apart from the 0 of an empty
    // table.
    long long Rows() { return Number("SELECT count(*) FROM prefs").value_or(-1); }

private:
    sqlite3* db_ = nullptr;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, and the counter does so
        // for the tests within one program.
        dir_ = fs::temp_directory_path() /
               ("haulage-store-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // A directory left by an earlier process with the same id would otherwise bring its files
        // into this test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / SettingsStore::DefaultFileName;
        Log::SetEcho(false);
        // The log outlives a single test, and several tests count its lines, so lines from an
        // earlier one would be counted here.
        Log::Clear();
    }
    void TearDown() override {
        fs::remove_all(dir_);
        Log::Clear();
        Log::SetEcho(true);
    }

    // Files the store moved aside, without their SQLite sidecars.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> moved;
        for (const auto& item : fs::directory_iterator(dir_)) {
            const std::string name = item.path().filename().string();
            // A moved file's sidecars start with the same prefix, so without this filter a file
            // with a log would count as two moved files.
            const bool sidecar =
                name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("settings.sqlite.corrupt-") && !sidecar) moved.push_back(item.path());
        }
        return moved;
    }

    // A healthy store file holding enough rows to span several pages.
    void WriteHealthyFile(int keys = 200) {
        SettingsStore store;
        store.Open(file_);
        // Each row holds 100 copies of one letter, going round the alphabet: key1 is all b, and so
        // is key27. 200 rows make about 20,000 bytes of text, several times SQLite's usual page of
        // 4096.
        for (int i = 0; i < keys; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        store.Close();
        // Close has to bring the log's content into the file and remove the log. The makers below
        // damage the file's bytes, and a remaining log could still hold good copies of those
        // pages.
        ASSERT_FALSE(fs::exists(dir_ / "settings.sqlite-wal"));
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(SettingsStoreTest, AbsentKeysReadZeroAndEmpty) {
    SettingsStore store;
    store.Open(file_);
    EXPECT_FALSE(store.HasKey("TotalMoney"));
    EXPECT_EQ(store.GetInt("TotalMoney"), 0);
    EXPECT_EQ(store.GetString("TotalMoney"), "");
    // With Money present, the lookups that follow would succeed if keys were matched without
    // regard to case or trimmed of blanks.
    store.SetInt("Money", 5);
    EXPECT_FALSE(store.HasKey("money")) << "keys are case-sensitive";
    EXPECT_EQ(store.GetInt("money"), 0);
    EXPECT_FALSE(store.HasKey("Money ")) << "keys match exactly";
}

TEST_F(SettingsStoreTest, WritingTheOtherTypeReplacesTheValue) {
    {
        SettingsStore store;
        store.Open(file_);
        store.SetInt("a", 7);
        store.SetString("a", "seven");
        store.SetString("b", "eight");
        store.SetInt("b", 8);
        store.SetString("c", "");
        store.SetInt("c", 0);  // zero replacing an empty string is still a change of type
        // The first pass reads values that are still pending. The Close and Open at its end make
        // the second pass read the same values from the file.
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame == 0 ? "in memory" : "after reopening");
            EXPECT_TRUE(store.HasKey("a"));
            EXPECT_EQ(store.GetInt("a"), 0);
            EXPECT_EQ(store.GetString("a"), "seven");
            EXPECT_TRUE(store.HasKey("b"));
            EXPECT_EQ(store.GetInt("b"), 8);
            EXPECT_EQ(store.GetString("b"), "");
            store.Close();
            store.Open(file_);
        }
    }
    RawDatabase raw(file_);
    // Counts the rows in which both values are NULL or neither is. A row holds exactly one of
    // them, so the count must be 0.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM prefs WHERE (int_value IS NULL) = (str_value IS NULL)"), 0);
    EXPECT_EQ(raw.IntOnDisk("c"), 0);
    EXPECT_EQ(raw.Number("SELECT count(*) FROM prefs WHERE key = 'a' AND str_value = 'seven'"), 1);
}

TEST_F(SettingsStoreTest, AwkwardKeysAndValuesRoundTrip) {
    struct Case {
        std::string key;
        std::string text;
        int number;
    };
    // The strings with a zero byte need their length spelled out, or std::string would stop at the
    // zero: "nul\0inside" is 3 + 1 + 6 = 10 characters.
    const std::vector<Case> cases = {
        {"plain", "value", 1},
        {"it's \"quoted\"", "O'Brien said \"hi\"", -1},
        {"'); DROP TABLE prefs; --", "x'); DELETE FROM prefs; --", 2},
        {"% _ * ? [a-z]", "LIKE '%'", 3},
        {"Ünïcödé 卡车 🚚", "Грузовик ✓", INT_MAX},
        {"", "", INT_MIN},
        {std::string("nul\0inside", 10), std::string("a\0b", 3), 0},
        {std::string(2000, 'k'), std::string(100000, 'v'), 42},
    };
    {
        SettingsStore store;
        store.Open(file_);
        for (const Case& c : cases) {
            // The suffixes give each case two keys, so that setting the number does not replace
            // the text. The case with an empty key is stored under "/s" and "/i".
            store.SetString(c.key + "/s", c.text);
            store.SetInt(c.key + "/i", c.number);
        }
        // No Commit: Close must write what is pending.
    }
    SettingsStore store;
    store.Open(file_);
    for (const Case& c : cases) {
        // Keeps the key of 2000 letters from filling the trace.
        SCOPED_TRACE(c.key.substr(0, 40));
        EXPECT_TRUE(store.HasKey(c.key + "/s"));
        EXPECT_EQ(store.GetString(c.key + "/s"), c.text);
        EXPECT_TRUE(store.HasKey(c.key + "/i"));
        EXPECT_EQ(store.GetInt(c.key + "/i"), c.number);
    }
    RawDatabase raw(file_);
    // 8 cases with two keys each make 16 rows.
    EXPECT_EQ(raw.Rows(), static_cast<long long>(cases.size() * 2)) << "no key was split, merged or dropped";
    EXPECT_TRUE(LinesContaining("Settings store").empty());
}

TEST_F(SettingsStoreTest, ChangesReachTheFileOnlyAtCommit) {
    SettingsStore store;
    store.Open(file_);
    // Opened after the store, whose Open has made the prefs table; counting rows before that would
    // fail.
    RawDatabase raw(file_);
    store.SetInt("TotalMoney", 2500);
    store.SetInt("Level", 3);
    store.SetString("Truck", "red");
    EXPECT_EQ(store.GetInt("TotalMoney"), 2500) << "writes are visible to reads at once";
    EXPECT_TRUE(store.HasPendingChanges());
    // The store already reads 2500 back, yet the second connection sees no row: the changes are
    // held in memory.
    EXPECT_EQ(raw.Rows(), 0);

    store.Commit();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(raw.Rows(), 3);
    EXPECT_EQ(raw.IntOnDisk("TotalMoney"), 2500);

    store.SetInt("TotalMoney", 2400);
    // Overwriting waits for Commit as well, so the file still has the earlier amount here.
    EXPECT_EQ(raw.IntOnDisk("TotalMoney"), 2500);
    store.Commit();
    EXPECT_EQ(raw.IntOnDisk("TotalMoney"), 2400);
}

TEST_F(SettingsStoreTest, FailedCommitWritesNothingAndRetriesEverything) {
    SettingsStore store;
    store.Open(file_);
    RawDatabase raw(file_);
    // The trigger refuses one key and lets the others in, so a save can get part of the way before
    // it fails. That is what makes a missing rollback visible as leftover rows.
    raw.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'last' "
        "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    store.SetInt("first", 1);
    store.SetString("second", "two");
    store.SetInt("last", 3);

    for (int frame = 0; frame < 3; ++frame)
        store.Commit();
    EXPECT_EQ(raw.Rows(), 0) << "the rows written before the failure were rolled back";
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(store.GetInt("first"), 1);
    const auto failures = LinesContaining("cannot save");
    ASSERT_EQ(failures.size(), 1u) << "logged once, not once per frame";
    EXPECT_NE(failures[0].find("refused by test"), std::string::npos) << failures[0];

    // Nothing is set again after the trigger is gone: the changes still pending from the failed
    // saves are what the next Commit writes.
    raw.Exec("DROP TRIGGER refuse");
    store.Commit();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(raw.Rows(), 3);
    EXPECT_EQ(raw.IntOnDisk("last"), 3);
    EXPECT_EQ(LinesContaining("saved again").size(), 1u);
}

TEST_F(SettingsStoreTest, LockedFileKeepsChangesPendingUntilItIsFree) {
    SettingsStore store;
    store.Open(file_);
    store.SetInt("Money", 100);
    store.Commit();
    {
        RawDatabase other(file_);
        // The other connection holds the exclusive lock until its ROLLBACK, so both commits in
        // between find the database busy.
        other.Exec("BEGIN EXCLUSIVE");
        store.SetInt("Money", 90);
        store.Commit();
        store.Commit();
        EXPECT_TRUE(store.HasPendingChanges());
        EXPECT_EQ(LinesContaining("cannot save").size(), 1u);
        other.Exec("ROLLBACK");
    }
    store.Commit();
    EXPECT_FALSE(store.HasPendingChanges());
    // The 90 was set while the file was locked, so its arrival shows that the change outlived the
    // failed commits.
    EXPECT_EQ(RawDatabase(file_).IntOnDisk("Money"), 90);
}

TEST_F(SettingsStoreTest, UnchangedWriteIsNoChangeAndCommitsNothing) {
    SettingsStore store;
    store.Open(file_);
    store.SetInt("Money", 100);
    store.SetString("Name", "Ada");
    store.Commit();

    // Any SQL at all would now fail on the lock and be logged.
    RawDatabase other(file_);
    other.Exec("BEGIN EXCLUSIVE");
    for (int frame = 0; frame < 3; ++frame) {
        store.SetInt("Money", 100);
        store.SetString("Name", "Ada");
        EXPECT_FALSE(store.HasPendingChanges());
        store.Commit();
    }
    // Deleting a key that is not there must leave nothing pending either, or the Commit below
    // would meet the lock.
    store.DeleteKey("NeverThere");
    EXPECT_FALSE(store.HasPendingChanges());
    store.Commit();
    // No line at all means that no save was tried: one that failed on the lock would have been
    // logged.
    EXPECT_TRUE(LinesContaining("Settings store").empty());
    other.Exec("ROLLBACK");
}

TEST_F(SettingsStoreTest, DeletedKeysStayDeletedOnDisk) {
    {
        SettingsStore store;
        store.Open(file_);
        store.SetInt("gone", 1);
        store.SetString("back", "old");
        store.SetInt("kept", 2);
        store.Commit();
        store.DeleteKey("gone");
        store.DeleteKey("back");
        store.SetString("back", "new");  // deleted and written again in one frame
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("gone"), 0);
        store.Commit();
        // gone has been removed, while back and kept remain, which makes 2 rows.
        EXPECT_EQ(RawDatabase(file_).Rows(), 2);
        // The store goes out of scope right after this pair, without a Commit. The 2 read later
        // shows that the delete did not win over the write that followed it.
        store.DeleteKey("kept");
        store.SetInt("kept", 2);  // back to the value on disk: written again, harmlessly
    }
    SettingsStore store;
    store.Open(file_);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetString("back"), "new");
    EXPECT_EQ(store.GetInt("kept"), 2);
}

// Each maker turns the store's healthy file into a bad one.
struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
};

// Asks SQLite for the index's root page and then overwrites that page in the file. Pages are
// counted from 1, so page p starts at (p - 1) * page size: page 3 of a file with 4096-byte pages
// starts at byte 8192.
void OverwriteIndexPage(const fs::path& file, const std::string& index) {
    long long page = 0;
    long long pageSize = 0;
    {
        // The connection is closed by the end of the block, before the bytes are read and written
        // back behind SQLite's back.
        RawDatabase raw(file);
        page = raw.Number("SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND name = ?", index)
                   .value_or(0);
        pageSize = raw.Number("PRAGMA page_size").value_or(0);
    }
    // 0 means that the index was not found, and page 1 holds the file's header and schema, so a
    // usable answer is at least 2.
    ASSERT_GT(page, 1);
    std::string bytes = ReadBytes(file);
    ASSERT_GE(static_cast<long long>(bytes.size()), page * pageSize);
    // Only the key index: every row still reads, so only the integrity check can tell.
    const std::string garbage = RandomBytes(static_cast<std::size_t>(pageSize), 7);
    bytes.replace(static_cast<std::size_t>((page - 1) * pageSize), garbage.size(), garbage);
    WriteBytes(file, bytes);
}

// sqlite_autoindex_prefs_1 is the name SQLite itself gives to the index behind the table's key.
// With the name filled in, this overload has the signature that BadFile::make needs.
void OverwriteIndexPage(const fs::path& file) {
    OverwriteIndexPage(file, "sqlite_autoindex_prefs_1");
}

// Another program's database in WAL mode, left as that program would leave it when killed: its
// newest pages are only in the log beside it.
void WriteForeignDatabaseWithLog(const fs::path& file) {
    fs::remove(file);
    RawDatabase raw(file);
    raw.Exec("PRAGMA journal_mode=WAL");
    raw.KeepLogOnClose();
    raw.Exec(
        "PRAGMA application_id = 1234567; CREATE TABLE tracks(id INTEGER PRIMARY KEY, title TEXT);"
        "INSERT INTO tracks(title) VALUES('one'), ('two')");
}

// Each maker is handed the path of the 200-row file from WriteHealthyFile and either damages it or
// replaces it. The lambdas capture nothing, which lets them convert to the plain function pointer
// in BadFile.
const BadFile BadFiles[] = {
    {"another program's database",
     [](const fs::path& file) {
         fs::remove(file);
         RawDatabase(file).Exec(
             "PRAGMA application_id = 1234567; CREATE TABLE tracks(id INTEGER PRIMARY KEY, title TEXT)");
     }},
    {"another program's database without an id",
     [](const fs::path& file) {
         fs::remove(file);
         RawDatabase(file).Exec("CREATE TABLE tracks(id INTEGER PRIMARY KEY, title TEXT)");
     }},
    {"another program's log beside a healthy file",
     [](const fs::path& file) {
         const fs::path other = file.parent_path() / "other.db";
         WriteForeignDatabaseWithLog(other);
         // Under the store file's name SQLite would take this log for the file's own. The database
         // it came from is deleted below, so only the mismatched pair is left.
         fs::copy_file(WithSuffixForTest(other, "-wal"), WithSuffixForTest(file, "-wal"));
         fs::remove(other);
         fs::remove(WithSuffixForTest(other, "-wal"));
         fs::remove(WithSuffixForTest(other, "-shm"));
     }},
    {"damaged file with its log beside it",
     [](const fs::path& file) {
         {
             RawDatabase raw(file);
             raw.Exec("PRAGMA journal_mode=WAL");
             raw.KeepLogOnClose();
             // This row is written to the log and stays there when the connection closes, so file
             // and log only make sense together.
             raw.Exec("INSERT INTO prefs VALUES('logged', 1, NULL)");
         }
         std::string bytes = ReadBytes(file);
         WriteBytes(file, bytes.substr(0, bytes.size() / 2 + 100));
     }},
    {"damaged index whose name holds terminal controls",
     [](const fs::path& file) {
         // SQLite's integrity check can name the index in its message. The test below accepts only
         // printable characters in the log line, so the escape byte and the newline must not reach
         // it as they are.
         RawDatabase(file).Exec("CREATE INDEX \"by\x1b[2J\nvalue\" ON prefs(str_value)");
         OverwriteIndexPage(file, "by\x1b[2J\nvalue");
     }},

    {"random bytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(3 * 4096, 1)); }},
    {"short text", [](const fs::path& file) { WriteBytes(file, "player prefs\n"); }},
    {"damaged header",
     [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         // A SQLite file starts with a fixed 16-byte text. Both texts are 16 bytes long, so the
         // rest of the file stays as it was.
         bytes.replace(0, 16, "NotSQLite format");
         WriteBytes(file, bytes);
     }},
    {"truncated",
     [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         // The extra 100 bytes put the cut inside a page, so the last page left is incomplete.
         WriteBytes(file, bytes.substr(0, bytes.size() / 2 + 100));
     }},
    {"damaged index page", OverwriteIndexPage},
    {"foreign schema",
     [](const fs::path& file) {
         fs::remove(file);
         // The table has the expected name but other columns, so checking for the name alone would
         // not be enough.
         RawDatabase(file).Exec(
             "CREATE TABLE prefs(name TEXT, value INTEGER); INSERT INTO prefs VALUES('a', 1)");
     }},
    {"key not unique",
     [](const fs::path& file) {
         fs::remove(file);
         // The columns are right, but nothing keeps a key from standing in two rows.
         RawDatabase(file).Exec("CREATE TABLE prefs(key TEXT, int_value INTEGER, str_value TEXT)");
     }},
};

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideWithItsBytes) {
    for (const BadFile& bad : BadFiles) {
        SCOPED_TRACE(bad.name);
        // Each case gets an empty directory; the file moved aside for the case before would
        // otherwise be counted again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::Clear();
        WriteHealthyFile();
        bad.make(file_);
        // The file and any sidecars are read after the damage and before Open, because Open is
        // what moves them.
        const std::string badBytes = ReadBytes(file_);
        const fs::path wal = dir_ / "settings.sqlite-wal";
        const bool hasWal = fs::exists(wal);
        const std::string walBytes = hasWal ? ReadBytes(wal) : std::string();
        const fs::path shm = dir_ / "settings.sqlite-shm";
        const bool hasShm = fs::exists(shm);
        const std::string shmBytes = hasShm ? ReadBytes(shm) : std::string();

        SettingsStore store;
        store.Open(file_);
        EXPECT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.IsPersistent());
        // key1 was in the healthy file, so its absence shows that the store started empty and took
        // over nothing from the bad file.
        EXPECT_FALSE(store.HasKey("key1"));

        const auto moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print kilobytes of raw bytes on a
        // failure.
        EXPECT_TRUE(ReadBytes(moved[0]) == badBytes) << "the moved file keeps every byte";
        if (hasWal) {
            EXPECT_TRUE(ReadBytes(moved[0].string() + "-wal") == walBytes) << "its log keeps every byte";
        }
        if (hasShm) {
            EXPECT_TRUE(ReadBytes(moved[0].string() + "-shm") == shmBytes)
                << "its log's index keeps every byte";
        } else {
            EXPECT_FALSE(fs::exists(moved[0].string() + "-shm")) << "no index is made up for it";
        }
        const auto lines = LinesContaining("Settings store");
        ASSERT_EQ(lines.size(), 1u);
        // The player (or a support page) needs the whole path to find the file again.
        const std::string expectedStart = "Settings store " + file_.string() + " was unreadable (";
        const std::string expectedEnd =
            "); moved aside to " + moved[0].string() + ", starting with an empty store";
        EXPECT_TRUE(lines[0].starts_with(expectedStart)) << lines[0];
        // Start and end are matched apart because the reason in the parentheses differs from case
        // to case.
        EXPECT_TRUE(lines[0].ends_with(expectedEnd)) << lines[0];
        for (const char c : lines[0]) {
            // Plain char may be signed, and a byte from 0x80 up would then be negative and print
            // as such.
            const auto byte = static_cast<unsigned char>(c);
            ASSERT_TRUE(byte >= 0x20 && byte < 0x7f) << "raw byte " << int{byte} << " in " << lines[0];
        }

        store.SetInt("fresh", 1);
        store.Close();
        store.Open(file_);
        EXPECT_EQ(store.GetInt("fresh"), 1) << "the fresh file works";
        // Reopening the fresh file must not report anything, so the count stays at one.
        EXPECT_EQ(LinesContaining("Settings store").size(), 1u);
    }
}

TEST_F(SettingsStoreTest, SidecarFilesMoveWithTheirFile) {
    // A log left behind would be replayed into the fresh file that takes the old one's name.
    WriteBytes(file_, RandomBytes(4096, 4));
    WriteBytes(dir_ / "settings.sqlite-wal", "old log");
    WriteBytes(dir_ / "settings.sqlite-shm", "old index");
    SettingsStore store;
    store.Open(file_);
    const auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    // The sidecars take the moved file's new name, which is where SQLite looks for them if that
    // file is opened again.
    EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), "old log");
    EXPECT_EQ(ReadBytes(moved[0].string() + "-shm"), "old index");
    store.SetInt("a", 1);
    store.Close();
    store.Open(file_);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, SecondBadFileDoesNotOverwriteTheFirst) {
    const std::string first = RandomBytes(5000, 2);
    const std::string second = RandomBytes(6000, 3);
    SettingsStore store;
    WriteBytes(file_, first);
    store.Open(file_);
    store.Close();
    // Put in place of the fresh file that the first Open left at this path, after the store has
    // closed it.
    WriteBytes(file_, second);
    store.Open(file_);

    std::vector<std::string> contents;
    for (const fs::path& moved : MovedAside())
        contents.push_back(ReadBytes(moved));
    ASSERT_EQ(contents.size(), 2u);
    // A directory iterator gives its entries in no fixed order, so either order will do.
    EXPECT_TRUE((contents[0] == first && contents[1] == second) ||
                (contents[0] == second && contents[1] == first));
    EXPECT_EQ(LinesContaining("was unreadable").size(), 2u);
}

TEST_F(SettingsStoreTest, EmptyFileIsAnEmptyStore) {
    // To SQLite a file of zero bytes is a valid empty database, so there is nothing to move aside
    // or report.
    WriteBytes(file_, "");
    SettingsStore store;
    store.Open(file_);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(LinesContaining("Settings store").empty());
    store.SetInt("a", 1);
    store.Close();
    store.Open(file_);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, RowsBreakingTheOneValueRuleAreSkipped) {
    // Two of the six rows are sound. The others hold both values, neither, a fraction (an INTEGER
    // column keeps 1.5 as it is), or 9000000000, which is past the 2147483647 of a 32-bit int.
    RawDatabase(file_).Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, str_value TEXT);"
        "INSERT INTO prefs VALUES('good', 5, NULL), ('text', NULL, 'hi'), ('both', 1, 'x'), ('neither', "
        "NULL, NULL),"
        "('real', 1.5, NULL), ('huge', 9000000000, NULL)");
    SettingsStore store;
    store.Open(file_);
    EXPECT_EQ(store.GetInt("good"), 5);
    EXPECT_EQ(store.GetString("text"), "hi");
    for (const char* key : {"both", "neither", "real", "huge"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(LinesContaining("ignored 4 rows").size(), 1u);
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(SettingsStoreTest, LockedHealthyFileIsNeverMovedAside) {
    // A rollback-journal file under another process's exclusive lock cannot even be read.
    RawDatabase other(file_);
    other.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, str_value TEXT);"
        "INSERT INTO prefs VALUES('Money', 7, NULL)");
    // The transaction stays open until after the store has closed, so the store meets the lock
    // throughout.
    other.Exec("BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('Level', 2, NULL)");
    const std::string bytes = ReadBytes(file_);

    SettingsStore store;
    store.Open(file_);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(LinesContaining("keeping settings in memory only").size(), 1u);
    store.SetInt("Money", 8);
    store.Commit();
    EXPECT_EQ(store.GetInt("Money"), 8);
    store.Close();
    other.Exec("COMMIT");
    // Neither Commit nor Close may have written the store's 8: the file keeps the 7 of the other
    // connection.
    EXPECT_EQ(RawDatabase(file_).IntOnDisk("Money"), 7);
}

TEST_F(SettingsStoreTest, DirectoryAtThePathRunsInMemory) {
    // The inner folder lets the last check see that the directory kept its contents too.
    fs::create_directories(file_ / "inside");
    SettingsStore store;
    store.Open(file_);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.IsPersistent());
    // The path asked for is still reported although nothing is stored there; after OpenInMemory it
    // is empty.
    EXPECT_EQ(store.File(), file_);
    const auto lines = LinesContaining("Settings store " + file_.string() + " cannot be used");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("memory only"), std::string::npos) << lines[0];
    store.SetInt("Money", 3);
    store.Commit();
    EXPECT_EQ(store.GetInt("Money"), 3);
    // In memory only, Commit still clears the pending mark, though nothing reaches a disk.
    EXPECT_FALSE(store.HasPendingChanges());
    store.Close();
    EXPECT_TRUE(fs::is_directory(file_ / "inside")) << "the directory is left alone";
}

// Things in place of the store file (or its log) that are not regular files. Reading a FIFO
// would wait for a writer that never comes, so each open runs on a thread the test can free.
struct NotAFile {
    const char* name;
    fs::path (*make)(const fs::path& file);  // returns the path that must be left alone
};

const NotAFile NotFiles[] = {
    {"FIFO",
     [](const fs::path& file) {
         EXPECT_EQ(mkfifo(file.c_str(), 0600), 0);
         return file;
     }},
    {"link to a FIFO",
     [](const fs::path& file) {
         const fs::path fifo = file.parent_path() / "pipe";
         EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
         fs::create_symlink(fifo, file);
         // The FIFO behind the link is the thing to leave alone, so its path is returned and not
         // the link's.
         return fifo;
     }},
    {"link to a device",
     [](const fs::path& file) {
         // Reading /dev/zero never comes to an end, so a store that read the whole file would not
         // return. Here the link itself is what must stay.
         fs::create_symlink("/dev/zero", file);
         return file;
     }},
    {"FIFO in place of the log",
     [](const fs::path& file) {
         // No store file is made in this case; only the name its log would take is occupied.
         const fs::path wal = WithSuffixForTest(file, "-wal");
         EXPECT_EQ(mkfifo(wal.c_str(), 0600), 0);
         return wal;
     }},
    {"directory in place of the log",
     [](const fs::path& file) {
         const fs::path wal = WithSuffixForTest(file, "-wal");
         fs::create_directories(wal / "inside");
         return wal;
     }},
};

TEST_F(SettingsStoreTest, NonRegularFilesAreLeftAloneAndRunInMemory) {
    for (const NotAFile& bad : NotFiles) {
        SCOPED_TRACE(bad.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::Clear();
        const fs::path leftAlone = bad.make(file_);
        // symlink_status does not follow links, so a link replaced by a regular file would show as
        // a changed type.
        const auto typeBefore = fs::symlink_status(leftAlone).type();

        SettingsStore store;
        // launch::async gives the call a thread of its own. The future's destructor waits for that
        // thread, so a blocked Open has to be freed before this round can be left.
        auto opening = std::async(std::launch::async, [&] { store.Open(file_); });
        if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "opening did not return";
            // Give the blocked reader a writer so that the thread can end.
            for (const fs::path& fifo : {file_, dir_ / "pipe", WithSuffixForTest(file_, "-wal")}) {
                // With O_NONBLOCK, opening a FIFO for writing fails at once if nobody is reading
                // it, so this loop cannot block in turn. Where a reader is waiting, the open and
                // close let it go on to an end of file.
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
            // `store` is used by the thread, so it may not be destroyed before Open has returned.
            opening.wait();
            continue;
        }
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(MovedAside().empty());
        EXPECT_EQ(LinesContaining("keeping settings in memory only").size(), 1u);
        store.SetInt("Money", 3);
        store.Commit();
        EXPECT_EQ(store.GetInt("Money"), 3);
        store.Close();
        EXPECT_EQ(fs::symlink_status(leftAlone).type(), typeBefore) << "left alone";
    }
}

TEST_F(SettingsStoreTest, FileTheGameCannotReadIsLeftAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    WriteHealthyFile();
    const std::string bytes = ReadBytes(file_);
    // Taken away only after the healthy file is written, so the missing permissions are the one
    // thing wrong with it.
    fs::permissions(file_, fs::perms::none);
    SettingsStore store;
    store.Open(file_);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(LinesContaining("keeping settings in memory only").size(), 1u);
    store.Close();
    // Given back so that the test itself can read the file and compare its bytes.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(ReadBytes(file_) == bytes);
}

TEST_F(SettingsStoreTest, NewFilesAreStampedAsTheGamesAndOlderOnesAreAdopted) {
    {
        SettingsStore store;
        store.Open(file_);
        store.SetInt("Money", 1);
    }
    // The application id is a number in the SQLite header by which a program can mark its files.
    // The store closed at the end of the block above, so the header is on disk by now.
    EXPECT_EQ(RawDatabase(file_).Number("PRAGMA application_id"), SettingsStore::ApplicationId);

    // A file written before the stamp existed: the game's one table and nothing else.
    fs::remove(file_);
    RawDatabase(file_).Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, str_value TEXT);"
        "INSERT INTO prefs VALUES('Money', 9, NULL)");
    SettingsStore store;
    store.Open(file_);
    EXPECT_EQ(store.GetInt("Money"), 9);
    EXPECT_TRUE(MovedAside().empty());
    store.Close();
    // The old file was taken over in place: its row was read, nothing was moved aside, and it now
    // carries the stamp.
    EXPECT_EQ(RawDatabase(file_).Number("PRAGMA application_id"), SettingsStore::ApplicationId);
}

TEST_F(SettingsStoreTest, OpenCreatesParentDirectories) {
    // Neither a nor b exists yet, so Open has to make both.
    const fs::path nested = dir_ / "a" / "b" / "settings.sqlite";
    SettingsStore store;
    store.Open(nested);
    EXPECT_TRUE(store.IsPersistent());
    store.SetString("k", "v");
    store.Close();
    EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(SettingsStoreTest, UnusableFolderRunsInMemory) {
    WriteBytes(dir_ / "plainfile", "x");
    SettingsStore store;
    // No folder can be made below a regular file, so the parent directory cannot be created. The
    // file in the way must keep its one byte.
    store.Open(dir_ / "plainfile" / "settings.sqlite");
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(LinesContaining("memory only").size(), 1u);
    EXPECT_EQ(ReadBytes(dir_ / "plainfile"), "x");
}

TEST_F(SettingsStoreTest, InMemoryStoreKeepsValuesWithoutAFile) {
    SettingsStore store;
    store.OpenInMemory();
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.File().empty());
    store.SetInt("Money", 10);
    store.DeleteKey("Money");
    store.SetString("Name", "x");
    store.Commit();
    // Set, delete and commit behave as they do with a file; only the writing falls away.
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_EQ(store.GetString("Name"), "x");
    store.Close();
    EXPECT_FALSE(store.IsOpen());
    // Nothing is behind the values, so closing drops them.
    EXPECT_FALSE(store.HasKey("Name"));
    EXPECT_TRUE(fs::is_empty(dir_));
}

// The kill test's writer: a stand-in for the game buying, one purchase a frame, committing at each
// frame's end as the engine does, and telling the parent over the pipe each frame it has committed.
// Frame f sets the money to kKillStartMoney - 10 f, the truck key f % 6 to f, and a note whose
// length and letter follow f, so that the parent can tell every commit on disk from its frame.
constexpr int kKillStartMoney = 1000000;

// The note follows from the frame alone, so the parent can work out the expected text without
// being sent it: frame 1 gives 537 letters b. Lengths run from 500 to 5499, so longer notes exceed
// a 4096-byte page and a commit then touches several pages.
std::string NoteFor(int frame) {
    return std::string(static_cast<std::size_t>(500 + (frame * 37) % 5000),
                       static_cast<char>('a' + frame % 26));
}

// Runs in the forked child and must not return into the test. It leaves through _exit, which runs
// no destructors or exit handlers and does not flush the output buffers copied from the parent.
[[noreturn]] void RunKilledWriter(const fs::path& file, int reportFd) {
    Log::SetEcho(false);
    SettingsStore store;
    store.Open(file);
    // Goes on one frame after the newest on disk, so frame numbers keep growing from one kill to
    // the next.
    int frame = store.HasKey("KillFrame") ? store.GetInt("KillFrame") + 1 : 0;
    // Ends a writer whose parent never kills it. The parent waits 40 ms at most, so the 20 seconds
    // do not matter in a normal round.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (; std::chrono::steady_clock::now() < giveUp; ++frame) {
        store.SetInt("KillFrame", frame);
        store.SetInt("TotalMoney", kKillStartMoney - 10 * frame);
        store.SetInt("TruckNo" + std::to_string(frame % 6), frame);
        store.SetString("Notes", NoteFor(frame));
        store.Commit();
        if (store.HasPendingChanges()) continue;  // not committed: the frame is not reported
        // A pipe takes a write this small in one piece, so a kill leaves either a whole frame
        // number in it or none.
        if (::write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) break;
    }
    ::_exit(0);
}

// An unset or empty variable gives the fallback. Text that is no number reads as 0 through atoi
// and is raised to 1, as are negative values.
int EnvironmentCount(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::max(1, std::atoi(text));
}

// Kills a writer with SIGKILL at random moments (inside Open and its recovery, mid-transaction,
// between commits), each time on the file the last one left, with its log. After each kill the
// file must pass SQLite's integrity check and hold the newest commit reported, whole.
// HAULAGE_KILL_COUNT sets the number of kills (default 30), HAULAGE_KILL_SEED the moments.
TEST_F(SettingsStoreTest, KilledWriterLosesNoCommitAndLeavesAHealthyFile) {
    const int kills = EnvironmentCount("HAULAGE_KILL_COUNT", 30);
    const unsigned seed = static_cast<unsigned>(EnvironmentCount("HAULAGE_KILL_SEED", 20261223));
    std::mt19937 random(seed);
    // Delays run from 0 to 40 ms, so a kill can come before the writer has opened the file or
    // after many frames.
    std::uniform_int_distribution<int> delayMicros(0, 40000);
    int known = -1;  // the newest frame any writer reported committed
    int lost = 0;
    int recoveries = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            RunKilledWriter(file_, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A writer that ended by itself would have exited, not died from a signal, and the round
        // would have tested no kill.
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer was still running";
        int reported = 0;
        // The loop ends at the end of file, which comes only when no write end is open. The parent
        // closed its own after the fork, and the child's went with the child.
        while (::read(pipeEnds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
            known = std::max(known, reported);
        ::close(pipeEnds[0]);

        // Looked for before the connection below opens the file, since that connection can create
        // or change the log itself.
        if (fs::exists(dir_ / "settings.sqlite-wal")) ++recoveries;
        RawDatabase raw(file_);
        raw.KeepLogOnClose();  // the next writer must recover the log itself
        ASSERT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
        // No frame has been reported yet, so there is nothing to compare; the first kills may come
        // before the first commit.
        if (known < 0) continue;
        const long long onDisk = raw.IntOnDisk("KillFrame").value_or(-1);
        // The writer may die after a commit and before reporting it: one frame more is fine.
        if (onDisk < known) ++lost;
        ASSERT_GE(onDisk, known) << "a reported commit was lost";
        ASSERT_LE(onDisk, known + 1);
        // The other values are worked out from the frame found. With frame 7 the money must be
        // 1000000 - 70 = 999930, and TruckNo1 must be 7, as 7 % 6 is 1.
        const int frame = static_cast<int>(onDisk);
        EXPECT_EQ(raw.IntOnDisk("TotalMoney"), kKillStartMoney - 10 * frame) << "half a commit";
        EXPECT_EQ(raw.IntOnDisk("TruckNo" + std::to_string(frame % 6)), frame) << "half a commit";
        EXPECT_EQ(raw.Text("SELECT str_value FROM prefs WHERE key = 'Notes'"), NoteFor(frame))
            << "half a commit";
        // A commit found on disk counts from now on even if it was not reported, so a later kill
        // must not lose it either.
        known = frame;
    }
    SettingsStore store;
    store.Open(file_);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(MovedAside().empty());
    // No log line means that the store opened the file left by the last kill as an ordinary one.
    EXPECT_TRUE(LinesContaining("Settings store").empty());
    if (known >= 0) {
        EXPECT_EQ(store.GetInt("KillFrame"), known);
    }
    // Frames are counted from 0, so the number committed is one more than the newest; with none,
    // -1 gives 0.
    std::printf(
        "kill test: %d kills (seed %u), %d lost commits, %d left a log to recover, %d frames committed\n",
        kills, seed, lost, recoveries, known + 1);
}

// Sets a variable for one scope, or unsets it when the value is null, and puts back what it found.
// An empty `old_` means that the variable was not set, which is not the same as set to an empty
// text. The name is kept as a bare pointer, so it has to outlive the object, as a string literal
// does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, because setenv may alter or release the text that getenv
        // points to.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStoreDirectory, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* dataHome;
        const char* app;
        const char* expected;
    };
    // A null data home stands for an unset variable. An empty or a relative one counts the same,
    // and the folder then comes from HOME with .local/share below it.
    const Case cases[] = {
        {"/data/xdg", "haulage", "/data/xdg/haulage"},
        {nullptr, "haulage", "/home/player/.local/share/haulage"},
        {"", "haulage", "/home/player/.local/share/haulage"},
        {"relative/dir", "haulage", "/home/player/.local/share/haulage"},
        {"/data/xdg", "gravelrun", "/data/xdg/gravelrun"},
        {nullptr, "gravelrun", "/home/player/.local/share/gravelrun"},
    };
    // Fixed so that the expected paths do not depend on who runs the test.
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dataHome != nullptr ? c.dataHome : "(unset)") + " " + c.app);
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(SettingsStore::DefaultDirectory(c.app), fs::path(c.expected));
    }
}

// A relative HOME would put the settings under whatever folder the game was started in: it counts
// as no home, and without an absolute XDG_DATA_HOME there is no folder at all.
TEST(SettingsStoreDirectory, ARelativeHomeGivesNoFolderRatherThanOneUnderTheWorkingDirectory) {
    for (const char* relative : {".", "player", "./home"}) {
        SCOPED_TRACE(relative);
        ScopedEnv home("HOME", relative);
        // An absolute value from the environment of the test run would give a folder by itself and
        // hide the effect of the relative HOME.
        ScopedEnv unset("XDG_DATA_HOME", nullptr);
        ScopedEnv unsetState("XDG_STATE_HOME", nullptr);
        EXPECT_EQ(SettingsStore::DefaultDirectory("haulage"), fs::path());
        EXPECT_EQ(engine::LogFile::DefaultPath("haulage"), fs::path());
        // An absolute data home is enough, whatever HOME says. This guard is destroyed before the
        // one called unset, so the variable is first unset again and then gets back its value from
        // outside the test.
        ScopedEnv dataHome("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(SettingsStore::DefaultDirectory("haulage"), fs::path("/data/xdg/haulage"));
    }
}

// The name becomes one folder under the data directory: anything that would climb out of it or
// name no folder of its own is refused.
TEST(SettingsStoreDirectory, RefusesAnAppNameThatIsNotOneFolder) {
    ScopedEnv home("HOME", "/home/player");
    ScopedEnv dataHome("XDG_DATA_HOME", "/data/xdg");
    // "." would be the data directory itself, and games/haulage two folders deep. /etc shows why
    // an absolute name has to be refused: std::filesystem drops the left side when the right side
    // is absolute, so /data/xdg joined with /etc is /etc.
    for (const char* name : {"", ".", "..", "../elsewhere", "games/haulage", "/etc"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW((void)SettingsStore::DefaultDirectory(name), std::invalid_argument);
    }
}

}  // namespace
