/*
 * Exercises SettingsStore, a typed key-value store that keeps its data in a SQLite file and holds
 * changes back until Commit. Most tests write through one store, let it go out of scope, then open
 * a second one on the same path to see what reached the disk. Others prepare the file directly
 * with SQLite, damage its bytes, lock it or kill a writing process, and check whether the store
 * keeps the file, moves it aside under a ".corrupt-N" name or falls back to memory. The expected
 * number of log lines is part of the contract: one for each trouble, none for normal use.
 */
#include "engine/data/SettingsStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// Gives each test a new folder of its own, so database files and files set aside by one test
// cannot change the numbering or row counts in another.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "zarbo-settings-XXXXXX";
        // mkdtemp replaces the six X characters in the buffer itself, so pattern holds the real
        // folder name afterwards. The assertion is fatal because without the folder no test could
        // run.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "settings.db").string();
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed cleanup cannot turn into a
        // test failure.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void WriteFile(const std::string& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        // Gives an empty string for a file that cannot be opened, so a missing file set aside
        // shows up as a mismatch in the comparison.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Runs SQL on a database file directly, outside the store.
    static void Sql(const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }
    // Counts what is really on disk, bypassing any open store and its uncommitted changes. The
    // read-only mode means that counting neither creates nor alters the file. The result is -1 if
    // the settings table cannot be read, which no expected count equals.
    static int64_t RowCount(const std::string& file) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        int64_t n = -1;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return n;
    }

    fs::path dir_;
    std::string path_;
};

// Keys that would break SQL built by concatenation, and other awkward ones.
const std::vector<std::string> kAwkwardKeys = {
    "Level-7",
    "",
    "it's",
    "x'); DROP TABLE settings; --",
    "\"quoted\" %_ wildcards",
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
    std::string("nul\0inside", 10),
    std::string(2000, 'k'),
};

} // namespace

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefault) {
    SettingsStore store(":memory:");
    EXPECT_FALSE(store.HasKey("difficulty"));
    EXPECT_EQ(store.GetInt("difficulty"), 0);
    EXPECT_EQ(store.GetInt("difficulty", -1), -1);
    EXPECT_EQ(store.GetFloat("volume"), 0.0f);
    EXPECT_EQ(store.GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(store.GetString("name"), "");
    EXPECT_EQ(store.GetString("name", "Zarbo"), "Zarbo");
    EXPECT_FALSE(store.IsPersistent());
}

TEST_F(SettingsStoreTest, MismatchedTypeGivesTheDefaultBeforeAndAfterReopen) {
    {
        SettingsStore store(path_);
        store.SetInt("i", 5);
        store.SetFloat("f", 2.5f);
        store.SetString("s", "7");
        store.Commit();
    }
    SettingsStore memory(":memory:");
    memory.SetInt("i", 5);
    memory.SetFloat("f", 2.5f);
    memory.SetString("s", "7");
    SettingsStore reopened(path_);
    // The same checks run on values that were never written to a file and on values read back from
    // one, so both ways must treat types alike.
    for (SettingsStore* store : {&memory, &reopened}) {
        EXPECT_TRUE(store->HasKey("i"));
        EXPECT_EQ(store->GetInt("i", -1), 5);
        // There is no conversion between types, not even from int to float. The default -1.5 was
        // never stored, so getting it back proves that the stored 5 was not used.
        EXPECT_EQ(store->GetFloat("i", -1.5f), -1.5f);
        EXPECT_EQ(store->GetString("i", "d"), "d");
        EXPECT_EQ(store->GetFloat("f", -1.5f), 2.5f);
        EXPECT_EQ(store->GetInt("f", -1), -1);
        EXPECT_EQ(store->GetString("f", "d"), "d");
        EXPECT_EQ(store->GetString("s", "d"), "7");
        // The string "7" looks like a number but is not parsed as one.
        EXPECT_EQ(store->GetInt("s", -1), -1);
        EXPECT_EQ(store->GetFloat("s", -1.5f), -1.5f);
    }
}

TEST_F(SettingsStoreTest, SettingAKeyReplacesItsValueAndType) {
    SettingsStore store(path_);
    store.SetInt("k", 1);
    store.SetString("k", "now a string");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "now a string");
    store.Commit();
    // Changes the type of a row that is already in the file; the store must replace that row,
    // which the count of 1 below confirms.
    store.SetFloat("k", 0.5f);
    store.Commit();
    SettingsStore reopened(path_);
    EXPECT_EQ(reopened.GetFloat("k"), 0.5f);
    EXPECT_EQ(reopened.GetString("k", "d"), "d");
    EXPECT_EQ(RowCount(path_), 1);
}

TEST_F(SettingsStoreTest, ValuesAreVisibleBeforeCommitAndOnlyCommittedOnesSurviveReopen) {
    {
        SettingsStore store(path_);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("committed", 1);
        EXPECT_EQ(store.GetInt("committed"), 1);
        EXPECT_TRUE(store.HasUncommittedChanges());
        store.Commit();
        EXPECT_FALSE(store.HasUncommittedChanges());
        store.SetInt("uncommitted", 2);
        // Overwrites a committed value without committing again. The running store sees 3, but
        // after the reopen the value is back at 1.
        store.SetInt("committed", 3);
        EXPECT_EQ(store.GetInt("uncommitted"), 2);
        EXPECT_EQ(store.GetInt("committed"), 3);
    } // no Commit: the destructor drops the changes
    SettingsStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("committed"), 1);
    EXPECT_FALSE(reopened.HasKey("uncommitted"));
}

TEST_F(SettingsStoreTest, AnyKeyAndValueSurvivesReopenAfterCommit) {
    {
        SettingsStore store(path_);
        int i = 0;
        for (const auto& key : kAwkwardKeys) {
            // The value is the key's position in the list, so two keys that were cut short or
            // folded into one would show up as a wrong number.
            store.SetInt(key, i);
            store.SetString(key + "/s", "value of '" + key + "'");
            ++i;
        }
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetInt("max", std::numeric_limits<int>::max());
        // The length is given explicitly because the text holds a NUL; without it the string would
        // end after the first byte.
        store.SetString("binary", std::string("a\0b\xff\xfe'\"", 7));
        store.SetString("long", std::string(100000, 'v'));
        store.Commit();
    }
    SettingsStore reopened(path_);
    int i = 0;
    for (const auto& key : kAwkwardKeys) {
        EXPECT_EQ(reopened.GetInt(key, -1), i) << key;
        EXPECT_EQ(reopened.GetString(key + "/s"), "value of '" + key + "'") << key;
        ++i;
    }
    EXPECT_FALSE(reopened.HasKey("nul")); // the key with a NUL inside is not cut short
    EXPECT_EQ(reopened.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(reopened.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(reopened.GetString("binary"), std::string("a\0b\xff\xfe'\"", 7));
    EXPECT_EQ(reopened.GetString("long"), std::string(100000, 'v'));
    // Eight awkward keys with two entries each, plus min, max, binary and long, make 20 rows.
    EXPECT_EQ(RowCount(path_), static_cast<int64_t>(2 * kAwkwardKeys.size() + 4));
}

// Compares bit patterns rather than floats: NaN never equals itself, and -0.0 equals 0.0, so a
// plain comparison would fail on the first and miss a lost sign on the second.
TEST_F(SettingsStoreTest, FloatsReadBackBitIdentical) {
    const std::vector<uint32_t> bits = {
        std::bit_cast<uint32_t>(0.1f),
        std::bit_cast<uint32_t>(1.0f / 3.0f),
        std::bit_cast<uint32_t>(-0.0f),
        std::bit_cast<uint32_t>(0.0f),
        std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()),
        std::bit_cast<uint32_t>(std::numeric_limits<float>::min()),
        std::bit_cast<uint32_t>(std::numeric_limits<float>::max()),
        std::bit_cast<uint32_t>(-std::numeric_limits<float>::max()),
        std::bit_cast<uint32_t>(std::numeric_limits<float>::epsilon()),
        std::bit_cast<uint32_t>(std::numeric_limits<float>::infinity()),
        std::bit_cast<uint32_t>(-std::numeric_limits<float>::infinity()),
        0x7FC00000u, // quiet NaN
        0xFFC00001u, // negative NaN with a payload
        0x7F800001u, // signalling NaN pattern
        std::bit_cast<uint32_t>(16777217.0f),
        std::bit_cast<uint32_t>(-123456.789f),
    };
    {
        SettingsStore store(path_);
        for (size_t i = 0; i < bits.size(); ++i)
            store.SetFloat("f" + std::to_string(i), std::bit_cast<float>(bits[i]));
        // First read back from the store that set them, then again after the reopen, so a change
        // made in memory can be told from one made by the file.
        for (size_t i = 0; i < bits.size(); ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("f" + std::to_string(i))), bits[i]) << i;
        store.Commit();
    }
    SettingsStore reopened(path_);
    // The default 99 separates a missing key from a stored zero.
    for (size_t i = 0; i < bits.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(reopened.GetFloat("f" + std::to_string(i), 99.0f)), bits[i]) << i;
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllReachTheFileOnCommit) {
    {
        SettingsStore store(path_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        store.Commit();
        // The key is already in the file by now, so the deletion itself has to be remembered and
        // written by the next Commit.
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
        store.Commit();
    }
    {
        SettingsStore store(path_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
    } // DeleteAll without Commit changes nothing on disk
    // Both b and c are still there, since the store was destroyed without a Commit.
    EXPECT_EQ(RowCount(path_), 2);
    {
        SettingsStore store(path_);
        EXPECT_EQ(store.GetString("c"), "3");
        store.DeleteAll();
        store.Commit();
    }
    EXPECT_EQ(RowCount(path_), 0);
    SettingsStore reopened(path_);
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(reopened.HasKey(key)) << key;
}

TEST_F(SettingsStoreTest, ChangesAfterDeleteAllAreKeptInTheSameCommit) {
    {
        SettingsStore store(path_);
        store.SetInt("old", 1);
        store.SetInt("gone", 2);
        store.Commit();
        // The order inside one commit matters: the clearing has to reach the file before the later
        // sets. If it came after them, "new" and "old" would be lost; if it were skipped, "gone"
        // would survive.
        store.DeleteAll();
        store.SetInt("new", 3);
        store.SetInt("old", 4);
        store.SetInt("temp", 5);
        // Set and deleted between two commits, so it must leave no row behind.
        store.DeleteKey("temp");
        store.Commit();
    }
    SettingsStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("new"), 3);
    EXPECT_EQ(reopened.GetInt("old"), 4);
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_FALSE(reopened.HasKey("temp"));
    EXPECT_EQ(RowCount(path_), 2);
}

TEST_F(SettingsStoreTest, AKilledProcessKeepsExactlyTheCommittedValues) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit; if it returned, it would carry on with the rest of the
    // test run as a second process. It uses no gtest checks, because their results would stay in
    // its own memory.
    if (child == 0) {
        SettingsStore store(path_);
        store.SetInt("level", 3);
        store.SetFloat("volume", 0.25f);
        store.SetString("name", "committed");
        store.SetInt("deleted later", 1);
        store.Commit();
        store.SetInt("level", 4);
        store.SetString("name", "uncommitted");
        store.SetInt("never committed", 9);
        store.DeleteKey("deleted later");
        // The exit code is the child's only report: 0 if it could read its own uncommitted 4,
        // otherwise 1.
        _exit(store.GetInt("level") == 4 ? 0 : 1); // no destructors, no Commit
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    engine::LogCapture log;
    SettingsStore store(path_);
    // The child last set 4, but only the 3 was committed.
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("name"), "committed");
    EXPECT_EQ(store.GetInt("deleted later", -1), 1);
    EXPECT_FALSE(store.HasKey("never committed"));
    // The four committed keys are level, volume, name and "deleted later"; the pending deletion
    // died with the child.
    EXPECT_EQ(RowCount(path_), 4);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsStoreTest, AKillDuringCommitsLeavesOneWholeCommit) {
    // The child commits generation after generation of 200 keys until it is killed with SIGKILL at some
    // moment; the file must then hold every key of one generation, never a mix.
    constexpr int kKeys = 200;
    // The rounds share one file, so each later child starts on the database that a killed one left
    // behind.
    for (int round = 0; round < 4; ++round) {
        // The child sends one byte through this pipe after its first commit. The parent waits for
        // it, so the kill never comes before there is a whole generation to find.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SettingsStore store(path_);
            for (int generation = 1;; ++generation) {
                for (int k = 0; k < kKeys; ++k) store.SetInt("key" + std::to_string(k), generation);
                // The length runs through 0 to 30000 in steps of 5000, so generation 8 writes 5000
                // characters. Commits thus differ in size, and the length can be checked against
                // the generation found.
                store.SetString("payload", std::string(static_cast<size_t>(generation % 7) * 5000, 'p'));
                store.Commit();
                if (generation == 1 && write(ready[1], "x", 1) != 1) _exit(1);
            }
        }
        // The parent closes its copy of the write end; if the child dies early, read then returns
        // 0 and the assertion fails instead of waiting forever.
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // Waits 2, 9, 16 and 23 milliseconds in the four rounds, so that the kill falls at
        // different moments of the commit loop.
        usleep(static_cast<useconds_t>(2000 + round * 7000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Shows that the signal ended the child; an exit with code 1 after a failed write would
        // not pass.
        ASSERT_TRUE(WIFSIGNALED(status));

        engine::LogCapture log;
        // Goes out of scope at the end of the round, so the parent holds no open SQLite connection
        // when it forks again.
        SettingsStore store(path_);
        ASSERT_TRUE(store.IsPersistent());
        const int generation = store.GetInt("key0", -1);
        ASSERT_GE(generation, 1);
        // The generation read from key0 is the measure for the other keys: a single one from
        // another generation would mean that half a commit was kept.
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(store.GetInt("key" + std::to_string(k), -1), generation) << k;
        EXPECT_EQ(store.GetString("payload").size(), static_cast<size_t>(generation % 7) * 5000);
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(SettingsStoreTest, ANonDatabaseFileIsMovedAsideWithALogLineAndTheStoreWorks) {
    const std::string garbage = "This is a text file, not a SQLite database.\n" + std::string(5000, '#');
    WriteFile(path_, garbage);
    {
        engine::LogCapture log;
        SettingsStore store(path_);
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0];
        // rfind with start position 0 can match only at the very beginning, so this checks that
        // the line starts with the prefix.
        EXPECT_EQ(line.rfind("Settings: ", 0), 0u) << line;
        EXPECT_NE(line.find(path_), std::string::npos) << line;
        EXPECT_NE(line.find(path_ + ".corrupt-1"), std::string::npos) << line;
        // After the bad file is moved, a new database takes its place at the same path, so the
        // store still saves to disk and is not a memory fallback.
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("x"));
        store.SetInt("x", 42);
        store.Commit();
    }
    // The file set aside must hold the same bytes as before, so that its content is not lost.
    EXPECT_EQ(ReadFile(path_ + ".corrupt-1"), garbage);
    {
        engine::LogCapture log;
        SettingsStore store(path_);
        EXPECT_EQ(store.GetInt("x"), 42);
        // The replacement is a normal database: opening it again logs nothing.
        EXPECT_TRUE(log.Lines().empty());
    }
    // A second bad file does not overwrite the first one set aside.
    WriteFile(path_, "short junk");
    engine::LogCapture log;
    SettingsStore store(path_);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(path_ + ".corrupt-2"));
    EXPECT_EQ(ReadFile(path_ + ".corrupt-1"), garbage);
    EXPECT_EQ(ReadFile(path_ + ".corrupt-2"), "short junk");
    // The 42 was in the database that the junk has just overwritten, so nothing of it may
    // reappear.
    EXPECT_FALSE(store.HasKey("x"));
    store.SetInt("y", 1);
    store.Commit();
    EXPECT_EQ(RowCount(path_), 1);
}

TEST_F(SettingsStoreTest, ADamagedDatabaseIsMovedAside) {
    {
        SettingsStore store(path_);
        // 500 values of 100 bytes make at least 50000 bytes, well beyond the three pages of 4096
        // needed below.
        for (int k = 0; k < 500; ++k) store.SetString("key" + std::to_string(k), std::string(100, 'v'));
        store.Commit();
    }
    std::string bytes = ReadFile(path_);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4096 to 12287 and leaves the first page with the file header intact. The
    // file still looks like a database, so the damage has to be found by checking its content.
    for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5); // pages 2 and 3
    WriteFile(path_, bytes);

    engine::LogCapture log;
    SettingsStore store(path_);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(path_ + ".corrupt-1"));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.HasKey("key0"));
    store.SetInt("fresh", 1);
    store.Commit();
    EXPECT_EQ(RowCount(path_), 1);
}

TEST_F(SettingsStoreTest, ADatabaseWhoseKeyIndexDisagreesWithItsTableIsMovedAside) {
    // The key index is swapped with that of a table holding the same keys in the other order: every page
    // is sound, so only a check that compares indexes with tables finds it; through that index, setting
    // "difficulty" would overwrite the row of "Level-0".
    Sql(path_, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
               "INSERT INTO settings VALUES('difficulty', 'int', 3), ('Level-0', 'string', 'record');"
               "CREATE TABLE decoy(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
               "INSERT INTO decoy VALUES('Level-0', 'int', 0), ('difficulty', 'int', 0);"
               "CREATE TEMP TABLE roots AS SELECT name, rootpage FROM sqlite_master WHERE type = 'index';"
               "PRAGMA writable_schema = ON;"
               "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM roots WHERE roots.name = "
               "CASE sqlite_master.name WHEN 'sqlite_autoindex_settings_1' THEN 'sqlite_autoindex_decoy_1' "
               "ELSE 'sqlite_autoindex_settings_1' END) WHERE type = 'index';");
    engine::LogCapture log;
    {
        SettingsStore store(path_);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(path_ + ".corrupt-1")) << log.Lines()[0];
        EXPECT_FALSE(store.HasKey("Level-0"));
        // Sets the two keys that the swapped index would have mixed up; both must come back with
        // their own values.
        store.SetInt("difficulty", 1);
        store.SetString("Level-0", "new record");
        store.Commit();
    }
    SettingsStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("difficulty"), 1);
    EXPECT_EQ(reopened.GetString("Level-0"), "new record");
    EXPECT_EQ(RowCount(path_), 2);
}

TEST_F(SettingsStoreTest, ADatabaseWithAnUnusableTableIsMovedAside) {
    const char* schemas[] = {
        "CREATE TABLE settings(name TEXT, data BLOB)",       // other columns
        "CREATE TABLE settings(key TEXT, type TEXT, value)", // key not unique
        "CREATE TABLE t(x); CREATE VIEW settings AS SELECT x AS key, x AS type, x AS value FROM t", // a view
        "CREATE TABLE t(x); CREATE INDEX settings ON t(x)", // the name taken by an index
    };
    int n = 0;
    for (const char* schema : schemas) {
        ++n;
        // The previous round left a working database at this path; the schema has to be created in
        // an empty file. In the first round there is nothing to remove, which is no error.
        fs::remove(path_);
        Sql(path_, schema);
        engine::LogCapture log;
        SettingsStore store(path_);
        ASSERT_EQ(log.Lines().size(), 1u) << schema;
        // Files set aside earlier stay in the folder, so the number rises by one with each schema.
        EXPECT_TRUE(log.Contains(path_ + ".corrupt-" + std::to_string(n))) << schema;
        EXPECT_TRUE(fs::exists(path_ + ".corrupt-" + std::to_string(n))) << schema;
        store.SetInt("ok", n);
        store.Commit();
        EXPECT_EQ(RowCount(path_), 1) << schema;
    }
}

TEST_F(SettingsStoreTest, ADatabaseWithOtherTablesIsKeptAndMalformedRowsAreIgnored) {
    Sql(path_,
        "CREATE TABLE other(x); INSERT INTO other VALUES(1);"
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
        "INSERT INTO settings VALUES('good', 'int', 7), ('bad type', 'double', 1.5),"
        "('int as text', 'int', '12'), ('too big', 'int', 5000000000), ('float as real', 'float', 0.5);");
    engine::LogCapture log;
    {
        SettingsStore store(path_);
        // Neither the unrelated table nor the malformed rows are a reason to log or to move the
        // file.
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(store.GetInt("good"), 7);
        // Each row fails differently: an unknown type name, text stored under int, 5000000000
        // beyond the int range, and a float stored as a plain SQL real, which is not the form the
        // store reads.
        for (const char* key : {"bad type", "int as text", "too big", "float as real"})
            EXPECT_FALSE(store.HasKey(key)) << key;
        // The ignored row still occupies this key in the file, so the commit has to replace it
        // rather than add a second one.
        store.SetInt("bad type", 8);
        store.Commit();
    }
    SettingsStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("bad type"), 8);
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT x FROM other", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, AnUnopenablePathFallsBackToMemoryWithALogLine) {
    WriteFile((dir_ / "a-file").string(), "x");
    // Three ways to fail: the parent folder does not exist, the parent is a regular file, and the
    // path itself is a folder. The store does not create a missing parent; DefaultPath does that
    // for its own path.
    for (const std::string& path : {(dir_ / "missing" / "settings.db").string(),
                                    (dir_ / "a-file" / "settings.db").string(), dir_.string()}) {
        engine::LogCapture log;
        SettingsStore store(path);
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
        EXPECT_TRUE(log.Contains("memory")) << path;
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("k", 5);
        EXPECT_EQ(store.GetInt("k"), 5);
        // In the memory fallback Commit must neither lose the value nor log again, so the single
        // line from opening stays the only one.
        store.Commit();
        EXPECT_EQ(store.GetInt("k"), 5);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_TRUE(fs::is_directory(dir_)); // a folder given as the path is never moved aside
    EXPECT_FALSE(fs::exists(dir_.string() + ".corrupt-1"));
}

TEST_F(SettingsStoreTest, ALockedFileIsNotMovedAside) {
    {
        SettingsStore store(path_);
        store.SetInt("kept", 1);
        store.Commit();
    }
    // Another connection holds an exclusive lock for longer than the busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode SQLite keeps the lock even after the transaction ends, so the
    // COMMIT further down is not enough and the connection has to be closed as well.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        engine::LogCapture log;
        SettingsStore store(path_);
        // A locked file is not a damaged one: the store works in memory for now, and the file with
        // its data stays where it is.
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    SettingsStore store(path_);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("kept"), 1);
}

TEST_F(SettingsStoreTest, AFailedCommitKeepsTheChangesPendingAndRetries) {
    SettingsStore store(path_);
    // The store is already open and has a pending change before the lock is taken, so the failure
    // hits Commit and not the opening.
    store.SetInt("a", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::LogCapture log;
        store.Commit();
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(path_));
        // A failed commit must not clear the pending changes; otherwise the value would remain
        // visible in memory but never reach the file.
        EXPECT_TRUE(store.HasUncommittedChanges());
        EXPECT_EQ(store.GetInt("a"), 1);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again before the retry, so the value written now can only come from the
    // changes kept earlier.
    store.Commit();
    EXPECT_FALSE(store.HasUncommittedChanges());
    EXPECT_EQ(SettingsStore(path_).GetInt("a"), 1);
}

TEST_F(SettingsStoreTest, TwoStoresOnOneFileMergeKeyByKey) {
    SettingsStore first(path_);
    SettingsStore second(path_);
    first.SetInt("a", 1);
    second.SetInt("b", 2);
    first.Commit();
    // The second store was opened before "a" was committed and knows nothing of it. It must write
    // only its own changes; writing its whole view of the data would remove "a".
    second.Commit();
    SettingsStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_EQ(reopened.GetInt("b"), 2);
}

TEST_F(SettingsStoreTest, AMovedStoreKeepsWorking) {
    SettingsStore store(path_);
    store.SetInt("a", 1);
    // The value "a" is still uncommitted here, so the move has to carry pending changes along with
    // the database.
    SettingsStore moved(std::move(store));
    moved.SetInt("b", 2);
    moved.Commit();
    SettingsStore target(":memory:");
    // Replaces a store that already has an open database, here one in memory; afterwards target
    // must write to the file.
    target = std::move(moved);
    target.SetInt("c", 3);
    target.Commit();
    EXPECT_EQ(RowCount(path_), 3);
}

namespace {
// Sets or unsets environment variables for a test and puts them back.
class EnvGuard {
public:
    // Sets the variable, or removes it when value is empty of content (nullopt); an empty string
    // is set as such, which is a different case for DefaultPath.
    void Set(const char* name, const std::optional<std::string>& value) {
        // Only the first call for a name saves its value. A later call would find the test's own
        // setting and restore that instead of the original.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copies the text, because the pointer from getenv may no longer be valid after
            // setenv. A variable that did not exist is saved as nullopt, so that it is removed
            // again rather than left empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};
} // namespace

TEST_F(SettingsStoreTest, DefaultPathFollowsTheEnvironmentAndMakesTheFolder) {
    EnvGuard env;
    const fs::path data = dir_ / "data" / "nested";
    const fs::path xdg = dir_ / "xdg";
    const fs::path home = dir_ / "home";

    env.Set("ZARBO_DATA_DIR", data.string());
    env.Set("XDG_DATA_HOME", xdg.string());
    // Points the last fallback into the test's folder too, so that no case creates folders in the
    // real home.
    env.Set("HOME", home.string());
    // With all three variables set, ZARBO_DATA_DIR wins and is used as given, without a "zarbo"
    // subfolder. The next choices are XDG_DATA_HOME and then HOME, both with that subfolder.
    EXPECT_EQ(SettingsStore::DefaultPath(), (data / "settings.db").string());
    EXPECT_TRUE(fs::is_directory(data));

    env.Set("ZARBO_DATA_DIR", std::nullopt);
    EXPECT_EQ(SettingsStore::DefaultPath(), (xdg / "zarbo" / "settings.db").string());
    EXPECT_TRUE(fs::is_directory(xdg / "zarbo"));

    // An empty variable counts as unset, and a relative XDG_DATA_HOME is skipped, so the choice
    // falls through to HOME.
    env.Set("ZARBO_DATA_DIR", "");
    env.Set("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(SettingsStore::DefaultPath(), (home / ".local" / "share" / "zarbo" / "settings.db").string());
    EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "zarbo"));

    env.Set("XDG_DATA_HOME", std::nullopt);
    const std::string path = SettingsStore::DefaultPath();
    EXPECT_EQ(path, (home / ".local" / "share" / "zarbo" / "settings.db").string());
    // The folder already exists, so the store can open its file there instead of falling back to
    // memory.
    SettingsStore store(path);
    EXPECT_TRUE(store.IsPersistent());
}
