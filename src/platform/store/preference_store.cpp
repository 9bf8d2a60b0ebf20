/*
 * Keeps the profile's typed values in a map and, when a database is open, writes changes through
 * to its file. A setter updates entries_, notes the key in unsaved_ and saves at once, unless a
 * Transaction is open: then the outermost one writes the whole batch as it ends. Reads outside a
 * transaction first take in what other processes committed, with unsaved keys winning over the
 * file. Without a database, values live in memory alone and no key is marked unsaved.
 */
#include "platform/store/preference_store.hpp"

#include <vector>

#include "platform/core/log.hpp"
#include "platform/store/preference_database.hpp"

namespace hm {
namespace {

// Null for a missing key and also for a value of another type: after SetFloat on a key, GetInt
// returns its fallback although HasKey is true.
template <typename T>
const T* Find(const PreferenceMap& entries, std::string_view key) {
    const auto entry = entries.find(key);
    return entry == entries.end() ? nullptr : std::get_if<T>(&entry->second);
}

const std::string& NoPath() {
    static const std::string empty;
    return empty;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;
PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    std::unique_ptr<PreferenceStore> store = InMemory();
    if (path.empty() || path == ":memory:") return store;
    // A null database still leaves a usable store: entries_ keeps whatever could be read, and
    // later changes stay in memory.
    store->database_ = PreferenceDatabase::Open(path, store->entries_);
    return store;
}

const std::string& PreferenceStore::Path() const { return database_ ? database_->Path() : NoPath(); }

int PreferenceStore::GetInt(std::string_view key, int fallback) {
    RefreshOutsideTransactions();
    const int* value = Find<int>(entries_, key);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) {
    RefreshOutsideTransactions();
    const float* value = Find<float>(entries_, key);
    return value ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) {
    RefreshOutsideTransactions();
    const std::string* value = Find<std::string>(entries_, key);
    return value ? *value : std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) {
    RefreshOutsideTransactions();
    return entries_.find(key) != entries_.end();
}

// Inside a Transaction the values were taken in when it began, and no one else can commit.
void PreferenceStore::RefreshOutsideTransactions() {
    if (transactionDepth_ == 0) Refresh();
}

void PreferenceStore::Refresh() {
    if (!database_ || !database_->ChangedElsewhere()) return;
    // Loading into a separate map leaves entries_ untouched when the load fails.
    PreferenceMap current;
    if (database_->Load(current) != 0) return;
    for (const std::string& key : unsaved_) {
        const auto mine = entries_.find(key);
        // An unsaved key with no entry was deleted here, so the file's value must not bring it
        // back.
        if (mine == entries_.end()) {
            current.erase(key);
        } else {
            current.insert_or_assign(key, mine->second);
        }
    }
    entries_.swap(current);
}

void PreferenceStore::BeginFileTransaction() {
    if (!database_) return;
    // The lock comes before Refresh, so the values read cannot be overtaken by another process
    // before the batch is written. If the lock is not obtained, the transaction still goes ahead
    // in memory and Save tries the write at its end.
    holdsWriteLock_ = database_->BeginTransaction() == 0;
    Refresh();
}

void PreferenceStore::EndFileTransaction() {
    // Write itself commits or rolls back the open transaction, so EndTransaction is needed only
    // when nothing is waiting to be saved.
    if (!unsaved_.empty()) {
        Save();
    } else if (holdsWriteLock_) {
        database_->EndTransaction();
    }
    holdsWriteLock_ = false;
}

void PreferenceStore::SetInt(std::string_view key, int value) { Store(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Store(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void PreferenceStore::Store(std::string_view key, PreferenceValue value) {
    const auto entry = entries_.find(key);
    if (entry != entries_.end()) {
        entry->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    MarkUnsaved(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto entry = entries_.find(key);
    // Deleting an absent key marks nothing and causes no write.
    if (entry == entries_.end()) return;
    entries_.erase(entry);
    MarkUnsaved(key);
}

void PreferenceStore::MarkUnsaved(std::string_view key) {
    if (!database_) return;
    // Keys are noted, not values: setting one key to 5 and then 7 inside a transaction writes a
    // single row holding 7.
    if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
    if (transactionDepth_ == 0) Save();
}

void PreferenceStore::Save() {
    std::vector<PreferenceChange> changes;
    changes.reserve(unsaved_.size());
    for (const std::string& key : unsaved_) {
        const auto entry = entries_.find(key);
        // A null value tells Write to delete the row. The others point into entries_, which must
        // not change until Write returns.
        changes.push_back({key, entry == entries_.end() ? nullptr : &entry->second});
    }
    const DatabaseWriteResult result = database_->Write(changes);
    if (!result.Saved()) {
        ReportSaveFailure(result.code, result.message);
        // unsaved_ is kept on failure, so the next Save retries these keys together with its own.
        return;
    }
    unsaved_.clear();
    if (!reportedFailures_.empty()) {
        Log::Info("profile: " + database_->Path() + " is being saved again; nothing was lost");
        reportedFailures_.clear();
    }
}

// One line per kind of failure: a full disk must not turn every coin picked up into a log line.
void PreferenceStore::ReportSaveFailure(int code, const std::string& message) {
    // The low byte is SQLite's primary code, so variants count as one kind: 266 and 778, a failed
    // read and a failed write, both give 10.
    const int kind = code & 0xFF;
    if (!reportedFailures_.insert(kind).second) return;
    Log::Error("profile: cannot save to " + database_->Path() + " (" + message +
               "); changes are kept in memory and saved with the next change that succeeds");
}

PreferenceStore::Transaction::Transaction(PreferenceStore& store) : store_(store) {
    // Only the transaction that finds the depth at 0 takes the lock; nested ones just count, and
    // their changes wait for the outermost destructor.
    if (store_.transactionDepth_++ == 0) store_.BeginFileTransaction();
}

PreferenceStore::Transaction::~Transaction() {
    if (--store_.transactionDepth_ == 0) store_.EndFileTransaction();
}

}  // namespace hm
