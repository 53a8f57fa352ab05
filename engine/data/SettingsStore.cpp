/*
 * Keeps the settings in a map that answers every read, and uses an SQLite table to load them at
 * the start and to save changes. Setters and deletions update the map at once and note the change
 * as pending; Commit writes the pending changes in one transaction and forgets them once that
 * succeeds. A damaged file is renamed and replaced by a fresh one. When the file is read-only or
 * cannot be opened, an in-memory database takes its place, so the callers work the same but
 * nothing is saved.
 */
#include "engine/data/SettingsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

// SQLite's own name for a database without a file; as a path it selects memory-only settings.
constexpr const char* kMemory = ":memory:";
constexpr const char* kTag = "Settings";
// How long SQLite retries a lock held by another connection before it gives up, so opening and
// committing can block for about this long.
constexpr int kBusyTimeoutMs = 2000;

// The value column has no declared type, so integers and text keep the form they were bound in.
// The primary key is what the upsert's conflict clause depends on.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kUpsert = "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

// The result codes that say the file itself is bad, as opposed to locked, unreadable or out of space.
bool IsDamage(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff is 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

// Without a connection there is no detailed message, so the general text for the code is used.
std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text.empty() ? sqlite3_errstr(rc) : text;
}

// SQLite is built with URI filenames on; make a path that looks like a URI a plain relative path.
std::string LiteralFilename(const std::string& path) {
    // "file:a.db" becomes "./file:a.db", the same file without the URI prefix.
    if (path.rfind("file:", 0) == 0) return "./" + path;
    return path;
}

bool Exists(const std::string& file) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link still counts as a name that
    // is taken.
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

// Borrows a prepared statement for one run. The destructor resets it on success and failure alike,
// because SQLite refuses new bindings on a statement that has been stepped and not reset.
class Binder {
public:
    explicit Binder(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Binder() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes. Commit passes literals such as "int", whose
    // temporary strings are gone before Step runs. The explicit length keeps zero bytes inside a
    // value.
    bool Text(int index, const std::string& text) {
        return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
               SQLITE_OK;
    }
    bool Int(int index, sqlite3_int64 v) { return sqlite3_bind_int64(stmt_, index, v) == SQLITE_OK; }
    int Step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_;
};

} // namespace

void SettingsStore::DbClose::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SettingsStore::StmtFinalize::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    Open();
}

// Pending changes are not written here; they are lost unless Commit ran before.
SettingsStore::~SettingsStore() {
    CloseDb();
}

SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
    if (this != &other) {
        // This store's own uncommitted changes are dropped, and its statements and connection are
        // released before the others move in.
        CloseDb();
        path_ = std::move(other.path_);
        persistent_ = other.persistent_;
        upsert_ = std::move(other.upsert_);
        deleteOne_ = std::move(other.deleteOne_);
        deleteAll_ = std::move(other.deleteAll_);
        db_ = std::move(other.db_);
        values_ = std::move(other.values_);
        pending_ = std::move(other.pending_);
        clearAll_ = other.clearAll_;
        // The source has given up its connection, so it must no longer count as persistent or as
        // having a deletion to commit.
        other.persistent_ = false;
        other.clearAll_ = false;
    }
    return *this;
}

// Statements belong to the connection, so they are finalized before it closes.
void SettingsStore::CloseDb() {
    upsert_.reset();
    deleteOne_.reset();
    deleteAll_.reset();
    db_.reset();
}

// The first usable source wins: ZARBO_DATA_DIR as given, then an absolute XDG_DATA_HOME, then the
// home folder. XDG_DATA_HOME=/data gives /data/zarbo/settings.db, while a relative value is passed
// over.
std::string SettingsStore::DefaultPath() {
    namespace fs = std::filesystem;
    // An unset variable and an empty one are treated alike.
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    fs::path dir;
    if (std::string d = env("ZARBO_DATA_DIR"); !d.empty()) {
        dir = d;
    } else if (std::string x = env("XDG_DATA_HOME"); !x.empty() && x.front() == '/') {
        dir = fs::path(x) / "zarbo";
    } else {
        std::string home = env("HOME");
        if (home.empty()) {
            if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
        }
        if (home.empty()) {
            Log::Error(kTag, "no home folder and no ZARBO_DATA_DIR; settings are kept in memory only");
            return kMemory;
        }
        dir = fs::path(home) / ".local" / "share" / "zarbo";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The path is returned even so; opening it then fails and Open falls back to memory.
    if (ec) Log::Error(kTag, "could not create the folder " + dir.string() + ": " + ec.message());
    return (dir / "settings.db").string();
}

// Moves a file aside at most once. If the fresh file is unusable too, the settings stay in memory.
void SettingsStore::Open() {
    if (path_ == kMemory) {
        OpenInMemory();
        return;
    }
    std::string reason;
    OpenResult result = TryOpen(path_, reason);
    if (result == OpenResult::Unusable) {
        // The connection has to let go of the file before it is renamed.
        CloseDb();
        values_.clear();
        std::string aside, moveReason;
        if (!MoveAside(aside, moveReason)) {
            Log::Error(kTag, path_ + " is not a usable settings database (" + reason +
                                 ") and could not be moved aside (" + moveReason +
                                 "); settings are kept in memory only and will not be saved");
            OpenInMemory();
            return;
        }
        Log::Error(kTag, path_ + " is not a usable settings database (" + reason + "); moved it to " + aside +
                             " and started a fresh store");
        result = TryOpen(path_, reason);
    }
    switch (result) {
    case OpenResult::Ok:
        persistent_ = true;
        return;
    // Unlike the failures below, this case keeps the loaded values, which OpenInMemory carries
    // over.
    case OpenResult::ReadOnly:
        Log::Error(kTag, path_ + " is read-only; its settings are loaded but changes will not be saved");
        break;
    case OpenResult::Unusable:
    case OpenResult::Failed:
        values_.clear();
        Log::Error(kTag, "could not open " + path_ + " (" + reason +
                             "); settings are kept in memory only and will not be saved");
        break;
    }
    CloseDb();
    OpenInMemory();
}

// Leaves the connection and the write statements ready on success. After any other result the
// members may be half set up, and the caller closes them.
SettingsStore::OpenResult SettingsStore::TryOpen(const std::string& file, std::string& reason) {
    CloseDb();
    values_.clear();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(LiteralFilename(file).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    // SQLite usually hands out a connection even when opening fails, so it is owned before the
    // code is looked at.
    db_.reset(raw);
    if (rc != SQLITE_OK) return Failure(raw, rc, reason);
    sqlite3* db = db_.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // The check precedes the table's creation, so that nothing is written to a file already found
    // damaged.
    if (auto bad = CheckIntegrity(reason)) return *bad;
    // SQLite may open a write-protected file read-only without an error, so the connection is
    // asked.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly) {
        if (auto bad = CreateTable(reason)) return *bad;
    }
    Stmt select;
    if (auto bad = PrepareStatements(readOnly, select, reason)) return *bad;
    if (auto bad = LoadRows(select, reason)) return *bad;
    return readOnly ? OpenResult::ReadOnly : OpenResult::Ok;
}

// Damage means the file goes aside; anything else (locks, I/O) leaves it alone.
SettingsStore::OpenResult SettingsStore::Failure(sqlite3* db, int code, std::string& reason) {
    reason = Describe(db, code);
    return IsDamage(code) ? OpenResult::Unusable : OpenResult::Failed;
}

// Reading the header and checking the pages finds files that are not databases, or damaged ones. The full
// check also compares every index with its table: the quick one passes a key index that points at other
// rows, and a commit through it then overwrites another key's value. The file is small.
std::optional<SettingsStore::OpenResult> SettingsStore::CheckIntegrity(std::string& reason) {
    sqlite3* db = db_.get();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    // Owns the statement from here on, so each return below finalizes it.
    Stmt check(s);
    if (rc != SQLITE_OK) return Failure(db, rc, reason);
    rc = sqlite3_step(s);
    if (rc != SQLITE_ROW) return Failure(db, rc, reason);
    const unsigned char* text = sqlite3_column_text(s, 0);
    // An intact database gives the single row "ok"; otherwise the first problem listed becomes the
    // reason.
    std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
    if (verdict == "ok") return std::nullopt;
    reason = "integrity_check: " + verdict;
    return OpenResult::Unusable;
}

std::optional<SettingsStore::OpenResult> SettingsStore::CreateTable(std::string& reason) {
    sqlite3* db = db_.get();
    // Durability of each commit; the default on Debian, but not everywhere.
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    // An existing table is accepted whatever its columns are; preparing the statements finds a
    // wrong shape.
    const int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return std::nullopt;
    // "already an index named settings" and the like: the name is taken by something unusable.
    if ((rc & 0xff) == SQLITE_ERROR) {
        reason = Describe(db, rc);
        return OpenResult::Unusable;
    }
    return Failure(db, rc, reason);
}

// Preparing the statements checks the table's shape: the columns exist, key is unique, it is a table.
std::optional<SettingsStore::OpenResult> SettingsStore::PrepareStatements(bool readOnly, Stmt& select,
                                                                          std::string& reason) {
    sqlite3* db = db_.get();
    // The select comes first: on a read-only file its failure means there is nothing to load,
    // while a write statement that fails later does not stop the rows from being read.
    for (auto [sql, stmt] : {std::pair{kSelectAll, &select}, std::pair{kUpsert, &upsert_},
                             std::pair{kDeleteOne, &deleteOne_}, std::pair{kDeleteAll, &deleteAll_}}) {
        sqlite3_stmt* s = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        stmt->reset(s);
        if (rc == SQLITE_OK) continue;
        reason = Describe(db, rc);
        // A missing table or column, or a key that is not unique, are plain SQLITE_ERRORs.
        if ((rc & 0xff) != SQLITE_ERROR) return Failure(db, rc, reason);
        if (readOnly && stmt == &select) return OpenResult::ReadOnly; // no table: nothing to load
        // The write statements are not needed, since Open replaces a read-only database with one
        // in memory.
        if (readOnly) break;
        return OpenResult::Unusable;
    }
    return std::nullopt;
}

// Loads every well-formed row; rows of another shape are skipped.
std::optional<SettingsStore::OpenResult> SettingsStore::LoadRows(const Stmt& select, std::string& reason) {
    sqlite3_stmt* s = select.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The text is fetched before its size, because the fetch may convert the value and change
        // its length.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        std::string type = typeText ? typeText : "";
        const int storage = sqlite3_column_type(s, 2);
        if (type == "int" && storage == SQLITE_INTEGER) {
            // SQLite integers have 64 bits; a value outside int's range is skipped rather than
            // cut.
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                values_[key] = static_cast<int>(v);
        } else if (type == "float" && storage == SQLITE_INTEGER) {
            // A float is stored as its bit pattern, which brings back exactly the same value: 1.0f
            // is the integer 1065353216. Anything that does not fit 32 bits is skipped.
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= 0 && v <= std::numeric_limits<uint32_t>::max())
                values_[key] = std::bit_cast<float>(static_cast<uint32_t>(v));
        } else if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            // SQLite returns a null pointer for an empty value, which is read as an empty string.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 2));
            values_[key] = std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        }
    }
    if (rc == SQLITE_DONE) return std::nullopt;
    // A read that breaks off leaves no partial set of settings behind.
    values_.clear();
    return Failure(db_.get(), rc, reason);
}

void SettingsStore::OpenInMemory() {
    // The loaded values (from a read-only file) stay in values_; the database only ever receives commits.
    persistent_ = false;
    std::string reason;
    // TryOpen clears the values, so they are held here and put back afterwards.
    std::map<std::string, Value> keep = std::move(values_);
    if (TryOpen(kMemory, reason) != OpenResult::Ok) {
        // Out of memory in SQLite itself: Commit then only forgets the pending changes.
        CloseDb();
    }
    values_ = std::move(keep);
}

// Finds the first number free for the database and both side files, so they keep matching names:
// if settings.db.corrupt-1 is taken, all move to corrupt-2. False means that the caller must not
// open a fresh file at this path.
bool SettingsStore::MoveAside(std::string& aside, std::string& reason) const {
    std::error_code ec;
    for (int n = 1;; ++n) {
        aside = path_ + ".corrupt-" + std::to_string(n);
        if (!Exists(aside) && !Exists(aside + "-journal") && !Exists(aside + "-wal")) break;
        if (n == 10000) {
            reason = "too many " + path_ + ".corrupt-* files";
            return false;
        }
    }
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // A journal left beside the bad file belongs to it: it must not be rolled into the fresh store.
    for (const char* suffix : {"-journal", "-wal"}) {
        const std::string side = path_ + suffix;
        if (!Exists(side)) continue;
        std::filesystem::rename(side, aside + suffix, ec);
        // A side file that cannot be moved is deleted instead; if that fails too, the whole move
        // counts as failed.
        if (ec && !std::filesystem::remove(side, ec)) {
            reason = "could not move " + side + ": " + ec.message();
            return false;
        }
    }
    // The shared-memory file is an index that SQLite rebuilds, so it is dropped and a failure is
    // ignored.
    std::filesystem::remove(path_ + "-shm", ec);
    return true;
}

// Types are not converted: a key set with SetFloat gives the default here, just as a missing key
// does. The other getters follow the same rule.
int SettingsStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float SettingsStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SettingsStore::GetString(const std::string& key, std::string def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

// Pending changes are held by key, so setting a key twice before a commit writes the last value
// alone.
void SettingsStore::Set(const std::string& key, Value value) {
    values_[key] = value;
    pending_[key] = std::move(value);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void SettingsStore::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void SettingsStore::SetString(const std::string& key, std::string value) {
    Set(key, std::move(value));
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

// An empty optional stands for a row to delete. After DeleteAll, setting "a" and deleting it again
// leaves nothing pending for "a".
void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (clearAll_)
        pending_.erase(key); // the DeleteAll already removes it from the file
    else
        pending_[key] = std::nullopt;
}

// Earlier pending changes are dropped because the flag makes Commit empty the table first; what is
// set from now on is written after that.
void SettingsStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

// All or nothing: on failure the transaction is undone and the changes remain for the next call.
void SettingsStore::Commit() {
    if (!HasUncommittedChanges()) return;
    sqlite3* db = db_.get();
    // Without a database there is nowhere to write. The pending changes are forgotten, but the map
    // still answers reads.
    if (!db || !upsert_ || !deleteOne_ || !deleteAll_) {
        pending_.clear();
        clearAll_ = false;
        return;
    }
    std::string error;
    // Keeps the message of the first failure, before a rollback can replace the connection's error
    // text.
    auto check = [&](int rc, int want) {
        if (rc == want) return true;
        if (error.empty()) error = Describe(db, rc);
        return false;
    };
    // IMMEDIATE takes the write lock first, so the transaction cannot fail half-way on a lock upgrade.
    bool ok = check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Runs before the pending rows, or it would delete the values set after DeleteAll.
    if (ok && clearAll_) {
        Binder b(deleteAll_.get());
        ok = check(b.Step(), SQLITE_DONE);
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        if (!value) {
            Binder b(deleteOne_.get());
            // A failed bind is recorded as out of memory; that check is false by design, so the
            // statement is not run.
            ok = (b.Text(1, key) || check(SQLITE_NOMEM, SQLITE_OK)) && check(b.Step(), SQLITE_DONE);
            continue;
        }
        Binder b(upsert_.get());
        bool bound = b.Text(1, key);
        if (const int* i = std::get_if<int>(&*value)) {
            bound = bound && b.Text(2, "int") && b.Int(3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            // Stored as bits, the form LoadRows expects for a float.
            bound = bound && b.Text(2, "float") && b.Int(3, std::bit_cast<uint32_t>(*f));
        } else {
            bound = bound && b.Text(2, "string") && b.Text(3, std::get<std::string>(*value));
        }
        ok = (bound || check(SQLITE_NOMEM, SQLITE_OK)) && check(b.Step(), SQLITE_DONE);
    }
    if (ok) ok = check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    if (!ok) {
        // Some errors make SQLite roll back by itself; autocommit is then on again and a second
        // rollback would fail.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error(kTag, "could not commit to " + path_ + " (" + error + "); the changes stay pending");
        return;
    }
    // Reached after a successful COMMIT, so no change is forgotten before it is in the database.
    pending_.clear();
    clearAll_ = false;
}

} // namespace engine
