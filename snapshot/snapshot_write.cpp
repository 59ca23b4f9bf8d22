// snapshot_write.cpp: a snapshot written as an SQLite database, whole or not at all.
#include "snapshot/snapshot.h"

#include <sqlite3.h>
#include <unistd.h> // close, fsync, unlink

#include <cerrno>
#include <cstdio>  // std::rename
#include <cstring> // strerror
#include <fcntl.h>    // open

// Names of the per-individual state columns, one per State slot in slot order: StateTable appends
// them in this order, and the writers bind State[k] into the k-th of them, so the name at index k
// labels State[k].
const char* const kSnapshotStateColumns[kStateSlots] = {
    "Age", "PosX", "PosY", "Color1", "Color2", "Color3", "NumEggsLaid", "SHTunit", "STRunit", "LNGunit",
    "RepEvntsRem", "SensRange", "Dir", "EggInvestSTR", "EggInvestSHT", "EggInvestLNG", "Gender",
    "BehavTurn", "FertFlag", "FertTime", "FertTimePer", "EggHatchPer", "EggHatchTime", "Speed", "Size",
    "AdultSize", "ResAttLNGSm", "ResAttLNGMd", "ResAttLNGLg", "ResAttSHTSm", "ResAttSHTMd",
    "ResAttSHTLg", "ResAttSTRSm", "ResAttSTRMd", "ResAttSTRLg", "CodeNum", "Parent1", "Parent2",
    "CauseDth"};

namespace {

// NOTE: columns of doubles carry no declared type: SQLite then keeps every value as the 8-byte
// real it was given, where a REAL column would store -0.0 as the integer 0.
const char* const kSchema =
    "CREATE TABLE run(key TEXT PRIMARY KEY, value);"
    "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE traits(trait INTEGER PRIMARY KEY, name TEXT, allele_count, allele_freq);"
    "CREATE TABLE indices(idx INTEGER PRIMARY KEY, name TEXT, value);"
    "CREATE TABLE genes(gene INTEGER PRIMARY KEY, trait_code INTEGER, chromosome INTEGER, position INTEGER);"
    "CREATE TABLE chromosomes(chromosome INTEGER PRIMARY KEY, centromere INTEGER);"
    "CREATE TABLE blocks(idx INTEGER PRIMARY KEY, x INTEGER, y INTEGER, style INTEGER, kind INTEGER);"
    "CREATE TABLE resources(idx INTEGER PRIMARY KEY, x INTEGER, y INTEGER, eaten INTEGER, class INTEGER,"
    " size INTEGER);"
    "CREATE TABLE alleles(vibbet INTEGER, gene INTEGER, allele1, allele2, PRIMARY KEY(vibbet, gene))"
    " WITHOUT ROWID;"
    "CREATE TABLE population_rows(replicate INTEGER, slot INTEGER, col INTEGER, name TEXT, value,"
    " PRIMARY KEY(replicate, slot, col)) WITHOUT ROWID;"
    "CREATE TABLE population_reached(replicate INTEGER PRIMARY KEY, last_slot INTEGER);";

// One prepared statement, finalised when it goes.
struct Statement {
    // Stays null until Prepare succeeds; sqlite3_finalize on a null pointer does nothing, so a
    // Statement whose Prepare was skipped or failed is still destroyed without harm.
    sqlite3_stmt* st = nullptr;
    // Every Statement is a local of one write function, so each is finalised before
    // WriteSnapshotFile calls sqlite3_close, which would otherwise fail with unfinalised
    // statements still open.
    ~Statement() { sqlite3_finalize(st); }
};

// The writer's connection and the first error it met.
struct Writer {
    sqlite3* db = nullptr;
    // Empty while all is well. Once set, Exec, Prepare and Step do nothing, so the write functions
    // can run in sequence without checking each call, and the first message is the one reported.
    std::string error;
    bool Ok() const { return error.empty(); }
    // Keeps only the first error; later failures leave the earlier message in place.
    void Fail() {
        if (error.empty()) error = sqlite3_errmsg(db);
    }
    // Runs one or more semicolon-separated statements. The message sqlite3_exec allocates is
    // copied into error and then freed.
    void Exec(const std::string& sql) {
        if (!Ok()) return;
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = message != nullptr ? message : "SQLite error";
            sqlite3_free(message);
        }
    }
    // False when an earlier error exists or this statement does not compile; callers then skip
    // their insert loops entirely.
    bool Prepare(Statement& s, const std::string& sql) {
        if (!Ok()) return false;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s.st, nullptr) != SQLITE_OK) Fail();
        return Ok();
    }
    // Runs the statement with its bound values and makes it ready for the next row.
    void Step(Statement& s) {
        if (!Ok()) return;
        if (sqlite3_step(s.st) != SQLITE_DONE) Fail();
        sqlite3_reset(s.st);
        sqlite3_clear_bindings(s.st);
    }
};

// "CREATE TABLE name(lead, Age, PosX, ... CauseDth)" with untyped state columns.
std::string StateTable(const char* name, const char* lead) {
    // The lead columns come first, so state slot k lands at bind position (lead column count + k +
    // 1). For vizuraz, with five lead columns, State[0] ("Age") binds at 6, matching
    // WritePopulation's 6 + k.
    std::string sql = std::string("CREATE TABLE ") + name + "(" + lead;
    for (const char* c : kSnapshotStateColumns) sql += std::string(", ") + c;
    return sql + ");";
}

// "INSERT INTO table VALUES(?, ... ?)" with n places.
std::string Insert(const char* table, int n) {
    // Insert("alleles", 4) gives "INSERT INTO alleles VALUES(?,?,?,?)"; n must equal the table's
    // column count, or the insert fails.
    std::string sql = std::string("INSERT INTO ") + table + " VALUES(";
    for (int i = 0; i < n; i++) sql += i == 0 ? "?" : ",?";
    return sql + ")";
}

// The key is bound SQLITE_STATIC because every caller passes a string literal, which outlives the
// step.
void RunValue(Writer& w, Statement& s, const char* key, double v) {
    sqlite3_bind_text(s.st, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_double(s.st, 2, v);
    w.Step(s);
}

void RunInteger(Writer& w, Statement& s, const char* key, long long v) {
    sqlite3_bind_text(s.st, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int64(s.st, 2, v);
    w.Step(s);
}

// One statement is reused for every key: each helper binds both places and Step resets it for the
// next key.
void WriteRunTable(Writer& w, const Snapshot& snap) {
    Statement s;
    if (!w.Prepare(s, "INSERT INTO run VALUES(?, ?)")) return;
    RunInteger(w, s, "format_version", kSnapshotFormat);
    sqlite3_bind_text(s.st, 1, "program_version", -1, SQLITE_STATIC);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the version text.
    sqlite3_bind_text(s.st, 2, snap.ProgramVersion.c_str(), -1, SQLITE_TRANSIENT);
    w.Step(s);
    RunInteger(w, s, "seed", snap.Seed);
    RunInteger(w, s, "field_x", snap.FieldX);
    RunInteger(w, s, "field_y", snap.FieldY);
    RunInteger(w, s, "clock_steps", snap.ClockSteps);
    RunValue(w, s, "clock", snap.Clock);
    RunInteger(w, s, "replicate", snap.Replicate);
    RunInteger(w, s, "next_code", snap.NextCode);
    RunValue(w, s, "rep_rate_counter", snap.RepRateCounter);
    RunValue(w, s, "death_rate_counter", snap.DeathRateCounter);
    const char* const counts[3] = {"count_color1", "count_color2", "count_color3"};
    const char* const averages[3] = {"average_color1", "average_color2", "average_color3"};
    for (int c = 0; c < 3; c++) {
        RunValue(w, s, counts[c], snap.CountColor[c]);
        RunValue(w, s, averages[c], snap.AverageColor[c]);
    }
    RunInteger(w, s, "population_start", snap.PopulationStart);
    sqlite3_bind_text(s.st, 1, "random_state", -1, SQLITE_STATIC);
    // The generator state goes in as a blob of kRandomStateBytes bytes; snap outlives the step, so
    // SQLITE_STATIC is enough.
    sqlite3_bind_blob(s.st, 2, snap.RandomState, kRandomStateBytes, SQLITE_STATIC);
    w.Step(s);
}

// Each table gets its own statement. If any Prepare or Step fails, the following Prepares also
// return false, so the remaining tables are skipped.
void WriteSettingsAndTables(Writer& w, const Snapshot& snap) {
    Statement s;
    if (w.Prepare(s, "INSERT INTO settings VALUES(?, ?)"))
        for (const auto& kv : snap.Settings) {
            sqlite3_bind_text(s.st, 1, kv.first.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(s.st, 2, kv.second.c_str(), -1, SQLITE_TRANSIENT);
            w.Step(s);
        }
    Statement t;
    if (w.Prepare(t, "INSERT INTO traits VALUES(?, ?, ?, ?)"))
        for (int i = 0; i < 23; i++) {
            sqlite3_bind_int(t.st, 1, i);
            sqlite3_bind_text(t.st, 2, gIndexName[i], -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(t.st, 3, snap.AlleleCount[i]);
            sqlite3_bind_double(t.st, 4, snap.AlleleFreq[i]);
            w.Step(t);
        }
    Statement x;
    if (w.Prepare(x, "INSERT INTO indices VALUES(?, ?, ?)"))
        for (int i = 0; i < 11; i++) {
            sqlite3_bind_int(x.st, 1, i);
            sqlite3_bind_text(x.st, 2, gIndexName[23 + i], -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(x.st, 3, snap.Index[i]);
            w.Step(x);
        }
    Statement g;
    if (w.Prepare(g, "INSERT INTO genes VALUES(?, ?, ?, ?)"))
        for (int i = 0; i < 101; i++) {
            sqlite3_bind_int(g.st, 1, i);
            sqlite3_bind_int(g.st, 2, snap.GeneTraitCode[i]);
            sqlite3_bind_int(g.st, 3, snap.GeneChromosome[i]);
            sqlite3_bind_int(g.st, 4, snap.GenePosition[i]);
            w.Step(g);
        }
    Statement c;
    if (w.Prepare(c, "INSERT INTO chromosomes VALUES(?, ?)"))
        for (int k = 0; k < 27; k++) {
            sqlite3_bind_int(c.st, 1, k);
            sqlite3_bind_int(c.st, 2, snap.Centromere[k]);
            w.Step(c);
        }
}

// idx is the element's position in its vector, so reading rows back in idx order restores the
// original order of blocks and resources.
void WriteField(Writer& w, const Snapshot& snap) {
    Statement b;
    if (w.Prepare(b, "INSERT INTO blocks VALUES(?, ?, ?, ?, ?)"))
        for (size_t i = 0; i < snap.Blocks.size(); i++) {
            const Block& k = snap.Blocks[i];
            sqlite3_bind_int64(b.st, 1, static_cast<long long>(i));
            sqlite3_bind_int(b.st, 2, k.X);
            sqlite3_bind_int(b.st, 3, k.Y);
            sqlite3_bind_int(b.st, 4, k.Style);
            sqlite3_bind_int(b.st, 5, k.Kind);
            w.Step(b);
        }
    Statement r;
    if (w.Prepare(r, "INSERT INTO resources VALUES(?, ?, ?, ?, ?, ?)"))
        for (size_t i = 0; i < snap.Resources.size(); i++) {
            const Resource& k = snap.Resources[i];
            sqlite3_bind_int64(r.st, 1, static_cast<long long>(i));
            sqlite3_bind_int(r.st, 2, k.X);
            sqlite3_bind_int(r.st, 3, k.Y);
            sqlite3_bind_int(r.st, 4, k.Eaten);
            sqlite3_bind_int(r.st, 5, k.Class);
            sqlite3_bind_int(r.st, 6, k.Size);
            w.Step(r);
        }
}

void WritePopulation(Writer& w, const Snapshot& snap) {
    Statement v, a;
    // vizuraz has five lead columns before the state columns, hence 5 + kStateSlots places. A
    // failed Prepare here skips every individual.
    if (!w.Prepare(v, Insert("vizuraz", 5 + kStateSlots)) || !w.Prepare(a, Insert("alleles", 4))) return;
    for (size_t i = 0; i < snap.Vizuraz.size(); i++) {
        const Vibbet& b = snap.Vizuraz[i];
        sqlite3_bind_int64(v.st, 1, static_cast<long long>(i));
        sqlite3_bind_int(v.st, 2, b.GridX);
        sqlite3_bind_int(v.st, 3, b.GridY);
        sqlite3_bind_int(v.st, 4, b.SpeedClass);
        sqlite3_bind_int(v.st, 5, b.SizeClass);
        for (int k = 0; k < kStateSlots; k++) sqlite3_bind_double(v.st, 6 + k, b.State[k]);
        w.Step(v);
        // Each individual adds 101 allele rows keyed by its index i and the gene, so 100
        // individuals give 10,100 rows.
        for (int g = 0; g < 101; g++) {
            sqlite3_bind_int64(a.st, 1, static_cast<long long>(i));
            sqlite3_bind_int(a.st, 2, g);
            sqlite3_bind_double(a.st, 3, b.Alleles1[g]);
            sqlite3_bind_double(a.st, 4, b.Alleles2[g]);
            w.Step(a);
        }
    }
}

void WriteRecordedOutput(Writer& w, const Snapshot& snap) {
    Statement p, r;
    if (!w.Prepare(p, "INSERT INTO population_rows VALUES(?, ?, ?, ?, ?)") ||
        !w.Prepare(r, "INSERT INTO population_reached VALUES(?, ?)"))
        return;
    // Replicates 1 to 8 map to SlotReached[0..7] and PopulationRows[0..7]. Each reached row is
    // written even when that replicate recorded no rows.
    for (int rep = 1; rep <= 8; rep++) {
        sqlite3_bind_int(r.st, 1, rep);
        sqlite3_bind_int(r.st, 2, snap.SlotReached[rep - 1]);
        w.Step(r);
        const std::vector<double>& rows = snap.PopulationRows[rep - 1];
        // Rows are stored flat: with C columns, element i belongs to slot i / C and column i % C.
        // Element 2C + 1, for example, is slot 2, column 1, named gIndexName[1].
        for (size_t i = 0; i < rows.size(); i++) {
            sqlite3_bind_int(p.st, 1, rep);
            sqlite3_bind_int64(p.st, 2, static_cast<long long>(i / kPopulationColumns));
            sqlite3_bind_int(p.st, 3, static_cast<int>(i % kPopulationColumns));
            sqlite3_bind_text(p.st, 4, gIndexName[i % kPopulationColumns], -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(p.st, 5, rows[i]);
            w.Step(p);
        }
    }
    Statement d;
    // individual_rows has three lead columns (idx, replicate, clock), so state slot k binds at 4 +
    // k.
    if (!w.Prepare(d, Insert("individual_rows", 3 + kStateSlots))) return;
    for (size_t i = 0; i < snap.IndividualRows.size(); i++) {
        const RecordedRow& row = snap.IndividualRows[i];
        sqlite3_bind_int64(d.st, 1, static_cast<long long>(i));
        sqlite3_bind_int(d.st, 2, row.Rep);
        sqlite3_bind_double(d.st, 3, row.Clock);
        for (int k = 0; k < kStateSlots; k++) sqlite3_bind_double(d.st, 4 + k, row.State[k]);
        w.Step(d);
    }
}

// Writes the whole database into the open (empty) file.
void WriteDatabase(Writer& w, const Snapshot& snap) {
    // With no journal and no syncing, SQLite writes straight into the temporary file. Durability
    // instead comes from SyncFile before the rename, and a failed write is removed rather than
    // rolled back.
    w.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    // application_id and user_version are set before BEGIN and land in the database header.
    w.Exec("PRAGMA application_id=" + std::to_string(kSnapshotApplicationId) + ";");
    w.Exec("PRAGMA user_version=" + std::to_string(kSnapshotFormat) + ";");
    // A single transaction holds the schema and every insert.
    w.Exec("BEGIN;");
    w.Exec(kSchema);
    // These two tables are built from kSnapshotStateColumns rather than written out in kSchema.
    w.Exec(StateTable("vizuraz", "idx INTEGER PRIMARY KEY, grid_x INTEGER, grid_y INTEGER, "
                                 "speed_class INTEGER, size_class INTEGER"));
    w.Exec(StateTable("individual_rows", "idx INTEGER PRIMARY KEY, replicate INTEGER, clock"));
    WriteRunTable(w, snap);
    WriteSettingsAndTables(w, snap);
    WriteField(w, snap);
    WritePopulation(w, snap);
    WriteRecordedOutput(w, snap);
    // After any error, Exec skips COMMIT; WriteSnapshotFile then deletes the unfinished file.
    w.Exec("COMMIT;");
}

// Flushes the file at path to the disk; the system's reason when it cannot.
std::string SyncFile(const std::string& path) {
    // Returns "" on success; if open fails, there is no descriptor to close.
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return strerror(errno);
    // The errno text is taken before close, so close cannot change it.
    std::string reason = fsync(fd) != 0 ? strerror(errno) : "";
    close(fd);
    return reason;
}

} // namespace

// Writes s to path through a temporary file beside it, renamed into place when whole.
bool WriteSnapshotFile(const std::string& path, const Snapshot& snap, std::string* error) {
    std::string temp;
    int fd = CreateTempBeside(path, &temp);
    if (fd < 0) {
        *error = "cannot write snapshot \"" + path + "\": " + strerror(errno);
        return false;
    }
    // Only the empty file is needed: SQLite opens it by name without SQLITE_OPEN_CREATE, so the
    // open would fail if the file were missing.
    close(fd);
    Writer w;
    if (sqlite3_open_v2(temp.c_str(), &w.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        w.Fail();
    else
        WriteDatabase(w, snap);
    // A close failure is recorded only when nothing failed earlier, so the first cause is the one
    // kept.
    if (sqlite3_close(w.db) != SQLITE_OK && w.Ok()) w.error = "cannot close the database";
    if (w.Ok()) {
        // The file is flushed before the rename, so the name at path never points at data that is
        // not yet on disk.
        std::string reason = SyncFile(temp);
        if (!reason.empty()) w.error = reason;
    }
    // The temporary file sits beside path, in the same folder, so rename replaces any earlier
    // snapshot in one step, and only after every earlier step has succeeded.
    if (w.Ok() && std::rename(temp.c_str(), path.c_str()) != 0) w.error = strerror(errno);
    if (!w.Ok()) {
        // On any failure the temporary file is removed, and any file already at path stays as it
        // was.
        unlink(temp.c_str());
        *error = "cannot write snapshot \"" + path + "\": " + w.error;
        return false;
    }
    return true;
}
