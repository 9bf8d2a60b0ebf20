// The `prefs` table of a profile file: what shape a file's table has, creating it, and bringing
// the table written by earlier versions of the game up to today's shape.
//
// Today's table is STRICT, so its `value ANY` column keeps every value exactly as written: in
// the earlier, non-strict table the same column had numeric affinity, and a string that looked
// like a number ("007") was stored as the integer 7.
#pragma once

struct sqlite3;

namespace hm {

enum class PrefsTableShape {
    Missing,       // no object named prefs: a new file
    Current,       // today's STRICT table
    BeforeStrict,  // the same columns and primary key in a table without STRICT typing
    Foreign,       // a view, or a table of other columns or without the key as primary key
};

PrefsTableShape ReadPrefsTableShape(sqlite3* connection);

// SQLite's result code.
int CreatePrefsTable(sqlite3* connection);

// Rebuilds a BeforeStrict table as today's in one transaction: the file holds the old table
// or the new one, never half of each. Each entry keeps its key, kind and value; a string that
// the old table turned into a number gets its text back as far as the number holds it. Rows
// that no version of the game could read (no key, no value, an unknown kind) are not carried
// over. SQLite's result code; on failure the old table is left as it was.
int MigratePrefsTable(sqlite3* connection);

// Removes every schema object but the prefs table and SQLite's own (triggers, views, indexes,
// other tables), in one transaction. A profile holds nothing else: a trigger would run with
// every save (a slow one stalls each win), an index or view only slows or breaks the writes.
// The number removed (0 for a clean file), or -1 with SQLite's message on the connection.
int DropForeignSchemaObjects(sqlite3* connection);

}  // namespace hm
