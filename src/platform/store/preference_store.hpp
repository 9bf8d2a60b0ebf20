// The persistent key-value store behind the player's profile: int, float and string entries
// by key, kept in memory and written through to a SQLite file. A write that cannot reach the
// disk (full, locked) is logged once per kind of failure and kept in memory, so the run goes
// on with the player's progress; it is written again with the next change.
//
// Another game process may share the file. A read first takes in what others committed, and a
// Transaction holds the file's write lock from its start, reading the file's current values:
// a value read, changed and written inside one Transaction is never a stale copy written back
// over another process's progress.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/preference_value.hpp"

namespace hm {

class PreferenceDatabase;

class PreferenceStore {
public:
    // Opens the profile file at path, creating it (and its directory) when absent. Never fails:
    // a damaged file is set aside and a fresh profile begins; when no file can be used the
    // store keeps the profile in memory. ":memory:" or an empty path gives an in-memory store.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);
    // A store that never touches the disk, for tests and for a run without a profile file.
    static std::unique_ptr<PreferenceStore> InMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key that is absent, or holds another kind of value, reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0);
    float GetFloat(std::string_view key, float fallback = 0.0f);
    std::string GetString(std::string_view key, std::string_view fallback = {});
    bool HasKey(std::string_view key);

    // A write replaces whatever the key held, whatever its kind.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // Every change made while a Transaction lives reaches the file in one commit when the
    // outermost Transaction ends: a killed process leaves all of them or none. Nests freely.
    // The outermost one takes the file's write lock and the values other processes committed,
    // so reads inside it see the file as it is and no one else writes until it ends.
    class Transaction {
    public:
        explicit Transaction(PreferenceStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PreferenceStore& store_;
    };

    // The file this store writes to; empty for an in-memory store.
    const std::string& Path() const;
    // Whether some change of this run has not reached the file yet.
    bool HasUnsavedChanges() const { return !unsaved_.empty(); }

private:
    PreferenceStore();
    void Store(std::string_view key, PreferenceValue value);
    void MarkUnsaved(std::string_view key);
    void BeginFileTransaction();
    void EndFileTransaction();
    // Takes in what other processes committed since the last look; this run's changes that
    // could not be saved yet stay as they are.
    void Refresh();
    void RefreshOutsideTransactions();
    void Save();
    void ReportSaveFailure(int code, const std::string& message);

    std::unique_ptr<PreferenceDatabase> database_;
    PreferenceMap entries_;
    // Keys changed in memory and not yet committed: the open transaction's, and any whose
    // earlier save failed (they are retried with the next commit).
    std::set<std::string, std::less<>> unsaved_;
    int transactionDepth_ = 0;
    // Whether the outermost Transaction holds the file's write lock (it may not, when another
    // program keeps the file locked: its changes are then saved with a later commit).
    bool holdsWriteLock_ = false;
    // Kinds of save failure (SQLite primary codes) already logged since the last good save.
    std::set<int> reportedFailures_;
};

}  // namespace hm
