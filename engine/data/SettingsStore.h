#pragma once
// The persistent key-value settings store (saved progress and settings), on SQLite 3.
//
// What is guaranteed:
// - Keys are any byte string (empty, quotes, SQL text, UTF-8, embedded NULs); values are an int, a float or a
//   string. Keys and values only ever reach SQLite as bound parameters.
// - Gets read memory: a value set is visible at once, before any Commit. An absent key, or a key that holds a
//   value of another type than the one asked for, gives the default. Setting a key replaces its value and
//   its type.
// - Floats read back bit-identical (NaN payloads and -0 included, also after a reopen): they are stored as
//   their 32-bit pattern. Ints read back exactly; strings byte for byte.
// - Commit writes every change since the last Commit (sets, DeleteKey, DeleteAll) in ONE SQLite transaction
//   (rollback journal, synchronous=FULL). A crash, kill or power loss at any moment leaves the file holding
//   exactly what the last finished Commit left: the uncommitted changes are lost, the committed ones never
//   are, and a half-written commit is rolled back when the file is next opened.
// - The destructor does NOT commit: whatever is not committed is dropped, as in a crash.
// - If Commit fails (disk full, file locked by another process for more than two seconds) it logs one line,
//   changes nothing on disk, and keeps the changes pending so that the next Commit retries them.
// - Opening never fails. A file that is not a SQLite database, is damaged (fails PRAGMA integrity_check,
//   which also compares the indexes with their tables), or whose `settings` table cannot be used, is
//   moved aside to `<path>.corrupt-<n>` (n = 1, 2, ...; its -journal and -wal files with it), one line
//   naming both files is logged under the tag "Settings", and a fresh store is made at `<path>`. If the file
//   cannot be opened or made (missing or unwritable folder, locked for more than two seconds) or cannot be
//   moved aside, one line is logged and the store works in memory only: values set are kept for the session,
//   Commit saves nothing. A read-only file is loaded, logged about, and then works the same way. A good file
//   is never moved aside because of a lock or an I/O error.
// - Path ":memory:" gives a fresh store in memory (for tests); it is never logged about.
// - Two stores on one file merge key by key: a Commit writes only the keys changed through that store.
// - Not thread-safe: use one store from one thread.
//
// File format: table settings(key TEXT PRIMARY KEY, type TEXT, value) with type 'int' (value INTEGER),
// 'float' (value INTEGER, the IEEE-754 bit pattern) or 'string' (value TEXT). Rows of another shape are
// ignored when loading and left in the file until the key is set or deleted.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;

    // `$ZARBO_DATA_DIR/settings.db`, else `$XDG_DATA_HOME/zarbo/settings.db` (XDG_DATA_HOME only when
    // absolute, as XDG requires), else `$HOME/.local/share/zarbo/settings.db` (HOME from the password
    // database when unset). Creates the folder when missing; logs a line when it cannot. Gives ":memory:"
    // (and logs) when there is no home folder at all.
    static std::string DefaultPath();

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, std::string def = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes all changes since the last Commit in one transaction. Does nothing when there are none.
    void Commit();

    // The path given to the constructor.
    const std::string& Path() const { return path_; }
    // True when commits reach a file: false for ":memory:" and after a fall-back to memory.
    bool IsPersistent() const { return persistent_; }
    // True while there are changes that no Commit has written (also after a failed Commit).
    bool HasUncommittedChanges() const { return clearAll_ || !pending_.empty(); }

private:
    using Value = std::variant<int, float, std::string>;
    struct DbClose {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalize {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbClose>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
    enum class OpenResult { Ok, ReadOnly, Unusable, Failed };

    void Open();
    OpenResult TryOpen(const std::string& file, std::string& reason);
    static OpenResult Failure(sqlite3* db, int code, std::string& reason);
    // Each step of TryOpen: nothing when the open may go on, else how it ended.
    std::optional<OpenResult> CheckIntegrity(std::string& reason);
    std::optional<OpenResult> CreateTable(std::string& reason);
    std::optional<OpenResult> PrepareStatements(bool readOnly, Stmt& select, std::string& reason);
    std::optional<OpenResult> LoadRows(const Stmt& select, std::string& reason);
    void OpenInMemory();
    void CloseDb();
    bool MoveAside(std::string& aside, std::string& reason) const;
    void Set(const std::string& key, Value value);

    std::string path_;
    bool persistent_ = false;
    Db db_;
    Stmt upsert_, deleteOne_, deleteAll_;
    std::map<std::string, Value> values_;                 // what Gets read
    std::map<std::string, std::optional<Value>> pending_; // changes since the last Commit; nullopt = deleted
    bool clearAll_ = false;                               // DeleteAll since the last Commit (before pending_)
};

} // namespace engine
