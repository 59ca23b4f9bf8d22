// snapshot_read.cpp: a snapshot file read and checked: a damaged or foreign file, or one whose
// values the model could not run with, is refused with the fault named.
#include "snapshot/snapshot.h"

#include "settings/settings.h" // SettingKindOf, gSettingRows

#include <sqlite3.h>
#include <sys/stat.h> // stat

#include <algorithm> // std::lower_bound
#include <cerrno>
#include <climits> // INT_MAX
#include <cmath>   // std::isfinite, std::trunc
#include <cstring> // strerror, std::memcpy
#include <map>
#include <set>
#include <utility> // std::move

namespace {

constexpr int kMaxClockSteps = 2000 * 100; // the longest run the settings allow
constexpr int kMaxSlot = kMaxClockSteps;   // output step 1 at most, in clock units

// The reader's connection and the first fault it met.
struct Reader {
    sqlite3* db = nullptr;
    std::string error;
    bool Fail(const std::string& what) {
        if (error.empty()) error = what;
        return false;
    }
};

// Runs sql and calls row(st) for every row; false (fault set) when the table cannot be read or
// row returns false.
template <typename RowFn>
bool EachRow(Reader& r, const char* table, const std::string& sql, RowFn row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(r.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(r.db);
        sqlite3_finalize(st);
        return r.Fail(std::string("table ") + table + " is missing or incomplete (" + why + ")");
    }
    bool ok = true;
    for (;;) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            ok = r.Fail(std::string("cannot read table ") + table + ": " + sqlite3_errmsg(r.db));
            break;
        }
        if (!row(st)) {
            ok = false;
            break;
        }
    }
    sqlite3_finalize(st);
    return ok;
}

// Column col as a whole number that fits an int; where names it in the fault.
bool Int(Reader& r, sqlite3_stmt* st, int col, const std::string& where, int* out) {
    if (sqlite3_column_type(st, col) != SQLITE_INTEGER) return r.Fail(where + " is not a whole number");
    long long v = sqlite3_column_int64(st, col);
    if (v < -INT_MAX || v > INT_MAX) return r.Fail(where + " is out of range");
    *out = static_cast<int>(v);
    return true;
}

// Column col as a number; where names it in the fault.
bool Real(Reader& r, sqlite3_stmt* st, int col, const std::string& where, double* out) {
    int type = sqlite3_column_type(st, col);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return r.Fail(where + " is not a number");
    *out = sqlite3_column_double(st, col);
    return true;
}

std::string Row(const char* table, long long n) { return std::string(table) + " row " + std::to_string(n); }

// One value of the run table.
struct RunValue {
    int type = SQLITE_NULL;
    long long integer = 0;
    double real = 0;
    std::string bytes; // text or blob
};

bool RunInt(Reader& r, std::map<std::string, RunValue>& run, const char* key, int* out) {
    auto it = run.find(key);
    if (it == run.end()) return r.Fail(std::string("run table lacks ") + key);
    if (it->second.type != SQLITE_INTEGER) return r.Fail(std::string("run ") + key + " is not a whole number");
    if (it->second.integer < -INT_MAX || it->second.integer > INT_MAX)
        return r.Fail(std::string("run ") + key + " is out of range");
    *out = static_cast<int>(it->second.integer);
    return true;
}

bool RunReal(Reader& r, std::map<std::string, RunValue>& run, const char* key, double* out) {
    auto it = run.find(key);
    if (it == run.end()) return r.Fail(std::string("run table lacks ") + key);
    if (it->second.type == SQLITE_INTEGER) *out = static_cast<double>(it->second.integer);
    else if (it->second.type == SQLITE_FLOAT) *out = it->second.real;
    else return r.Fail(std::string("run ") + key + " is not a number");
    return true;
}

bool ReadRunTable(Reader& r, Snapshot& s) {
    std::map<std::string, RunValue> run;
    bool ok = EachRow(r, "run", "SELECT key, value FROM run", [&](sqlite3_stmt* st) {
        const unsigned char* key = sqlite3_column_text(st, 0);
        if (key == nullptr) return r.Fail("run table has a row without a key");
        RunValue v;
        v.type = sqlite3_column_type(st, 1);
        v.integer = sqlite3_column_int64(st, 1);
        v.real = sqlite3_column_double(st, 1);
        if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) {
            const void* p = v.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 1))
                                                  : sqlite3_column_blob(st, 1);
            int n = sqlite3_column_bytes(st, 1);
            if (p != nullptr) v.bytes.assign(static_cast<const char*>(p), n);
        }
        run[reinterpret_cast<const char*>(key)] = v;
        return true;
    });
    if (!ok) return false;
    int format = 0;
    if (!RunInt(r, run, "format_version", &format)) return false;
    if (format != kSnapshotFormat)
        return r.Fail("run format_version is " + std::to_string(format) + ", not " + std::to_string(kSnapshotFormat));
    auto version = run.find("program_version");
    if (version == run.end() || version->second.type != SQLITE_TEXT) return r.Fail("run program_version is missing");
    s.ProgramVersion = version->second.bytes;
    auto seedValue = run.find("seed");
    if (seedValue == run.end() || seedValue->second.type != SQLITE_INTEGER || seedValue->second.integer < 0 ||
        seedValue->second.integer > 4294967295LL)
        return r.Fail("run seed is missing or out of range (0..4294967295)");
    s.Seed = static_cast<unsigned>(seedValue->second.integer);
    const char* const counts[3] = {"count_color1", "count_color2", "count_color3"};
    const char* const averages[3] = {"average_color1", "average_color2", "average_color3"};
    for (int c = 0; c < 3; c++)
        if (!RunReal(r, run, counts[c], &s.CountColor[c]) || !RunReal(r, run, averages[c], &s.AverageColor[c]))
            return false;
    auto state = run.find("random_state");
    if (state == run.end() || state->second.type != SQLITE_BLOB || state->second.bytes.size() != kRandomStateBytes)
        return r.Fail("run random_state is missing or not " + std::to_string(kRandomStateBytes) + " bytes");
    std::memcpy(s.RandomState, state->second.bytes.data(), kRandomStateBytes);
    return RunInt(r, run, "field_x", &s.FieldX) && RunInt(r, run, "field_y", &s.FieldY) &&
           RunInt(r, run, "clock_steps", &s.ClockSteps) && RunReal(r, run, "clock", &s.Clock) &&
           RunInt(r, run, "replicate", &s.Replicate) && RunInt(r, run, "next_code", &s.NextCode) &&
           RunReal(r, run, "rep_rate_counter", &s.RepRateCounter) &&
           RunReal(r, run, "death_rate_counter", &s.DeathRateCounter) &&
           RunInt(r, run, "population_start", &s.PopulationStart);
}

bool ReadSettings(Reader& r, Snapshot& s) {
    s.Settings.clear();
    return EachRow(r, "settings", "SELECT key, value FROM settings ORDER BY rowid", [&](sqlite3_stmt* st) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        const unsigned char* v = sqlite3_column_text(st, 1);
        if (k == nullptr || v == nullptr) return r.Fail("settings table has a row without key or value");
        s.Settings.emplace_back(reinterpret_cast<const char*>(k), reinterpret_cast<const char*>(v));
        return true;
    });
}

// Reads a table of exactly n rows numbered 0..n-1 in its first column.
template <typename RowFn>
bool ReadNumbered(Reader& r, const char* table, const std::string& sql, int n, RowFn row) {
    int next = 0;
    bool ok = EachRow(r, table, sql, [&](sqlite3_stmt* st) {
        int i = 0;
        if (!Int(r, st, 0, Row(table, next), &i)) return false;
        if (i != next || next >= n)
            return r.Fail(std::string("table ") + table + " must number its rows 0 to " + std::to_string(n - 1));
        next++;
        return row(st, i);
    });
    if (ok && next != n)
        return r.Fail(std::string("table ") + table + " has " + std::to_string(next) + " rows, not " + std::to_string(n));
    return ok;
}

bool ReadLayoutAndStats(Reader& r, Snapshot& s) {
    return ReadNumbered(r, "traits", "SELECT trait, allele_count, allele_freq FROM traits ORDER BY trait", 23,
                        [&](sqlite3_stmt* st, int i) {
                            return Real(r, st, 1, Row("traits", i) + " allele_count", &s.AlleleCount[i]) &&
                                   Real(r, st, 2, Row("traits", i) + " allele_freq", &s.AlleleFreq[i]);
                        }) &&
           ReadNumbered(r, "indices", "SELECT idx, value FROM indices ORDER BY idx", 11,
                        [&](sqlite3_stmt* st, int i) { return Real(r, st, 1, Row("indices", i), &s.Index[i]); }) &&
           ReadNumbered(r, "genes", "SELECT gene, trait_code, chromosome, position FROM genes ORDER BY gene", 101,
                        [&](sqlite3_stmt* st, int i) {
                            std::string w = Row("genes", i);
                            return Int(r, st, 1, w + " trait_code", &s.GeneTraitCode[i]) &&
                                   Int(r, st, 2, w + " chromosome", &s.GeneChromosome[i]) &&
                                   Int(r, st, 3, w + " position", &s.GenePosition[i]);
                        }) &&
           ReadNumbered(r, "chromosomes", "SELECT chromosome, centromere FROM chromosomes ORDER BY chromosome", 27,
                        [&](sqlite3_stmt* st, int i) {
                            return Int(r, st, 1, Row("chromosomes", i) + " centromere", &s.Centromere[i]);
                        });
}

bool ReadField(Reader& r, Snapshot& s) {
    s.Blocks.clear();
    s.Resources.clear();
    return EachRow(r, "blocks", "SELECT x, y, style, kind FROM blocks ORDER BY idx",
                   [&](sqlite3_stmt* st) {
                       Block b;
                       std::string w = Row("blocks", static_cast<long long>(s.Blocks.size()));
                       if (!Int(r, st, 0, w + " x", &b.X) || !Int(r, st, 1, w + " y", &b.Y) ||
                           !Int(r, st, 2, w + " style", &b.Style) || !Int(r, st, 3, w + " kind", &b.Kind))
                           return false;
                       s.Blocks.push_back(b);
                       return true;
                   }) &&
           EachRow(r, "resources", "SELECT x, y, eaten, class, size FROM resources ORDER BY idx",
                   [&](sqlite3_stmt* st) {
                       Resource k;
                       std::string w = Row("resources", static_cast<long long>(s.Resources.size()));
                       if (!Int(r, st, 0, w + " x", &k.X) || !Int(r, st, 1, w + " y", &k.Y) ||
                           !Int(r, st, 2, w + " eaten", &k.Eaten) || !Int(r, st, 3, w + " class", &k.Class) ||
                           !Int(r, st, 4, w + " size", &k.Size))
                           return false;
                       s.Resources.push_back(k);
                       return true;
                   });
}

// "SELECT lead, Age, ... CauseDth FROM table ORDER BY idx".
std::string StateQuery(const char* lead, const char* table) {
    std::string sql = std::string("SELECT ") + lead;
    for (const char* c : kSnapshotStateColumns) sql += std::string(", ") + c;
    return sql + " FROM " + table + " ORDER BY idx";
}

bool ReadState(Reader& r, sqlite3_stmt* st, int first, const std::string& w, double* state) {
    for (int k = 0; k < kStateSlots; k++)
        if (!Real(r, st, first + k, w + " " + kSnapshotStateColumns[k], &state[k])) return false;
    return true;
}

bool ReadPopulation(Reader& r, Snapshot& s) {
    s.Vizuraz.clear();
    bool ok = EachRow(r, "vizuraz", StateQuery("grid_x, grid_y, speed_class, size_class", "vizuraz"),
                      [&](sqlite3_stmt* st) {
                          Vibbet v;
                          std::string w = Row("vizuraz", static_cast<long long>(s.Vizuraz.size()));
                          if (!Int(r, st, 0, w + " grid_x", &v.GridX) || !Int(r, st, 1, w + " grid_y", &v.GridY) ||
                              !Int(r, st, 2, w + " speed_class", &v.SpeedClass) ||
                              !Int(r, st, 3, w + " size_class", &v.SizeClass) || !ReadState(r, st, 4, w, v.State.data()))
                              return false;
                          s.Vizuraz.push_back(std::move(v));
                          return true;
                      });
    if (!ok) return false;
    // Every individual needs genes 0..100, once each.
    std::vector<long long> ids;
    ok = EachRow(r, "vizuraz", "SELECT idx FROM vizuraz ORDER BY idx", [&](sqlite3_stmt* st) {
        ids.push_back(sqlite3_column_int64(st, 0));
        return true;
    });
    if (!ok) return false;
    std::vector<int> genes(ids.size(), 0);
    ok = EachRow(r, "alleles", "SELECT vibbet, gene, allele1, allele2 FROM alleles ORDER BY vibbet, gene",
                 [&](sqlite3_stmt* st) {
                     long long id = sqlite3_column_int64(st, 0);
                     auto it = std::lower_bound(ids.begin(), ids.end(), id);
                     if (it == ids.end() || *it != id || sqlite3_column_type(st, 0) != SQLITE_INTEGER)
                         return r.Fail("table alleles holds genes of an individual not in table vizuraz");
                     size_t at = static_cast<size_t>(it - ids.begin());
                     std::string w = "alleles of " + Row("vizuraz", static_cast<long long>(at));
                     int g = 0;
                     if (!Int(r, st, 1, w + " gene", &g)) return false;
                     if (g < 0 || g > 100) return r.Fail(w + ": gene " + std::to_string(g) + " beyond the 101 genes");
                     if (g != genes[at]) return r.Fail(w + ": genes must be 0..100, each once");
                     Vibbet& v = s.Vizuraz[at];
                     if (!Real(r, st, 2, w + " allele1", &v.Alleles1[g]) ||
                         !Real(r, st, 3, w + " allele2", &v.Alleles2[g]))
                         return false;
                     genes[at]++;
                     return true;
                 });
    if (!ok) return false;
    for (size_t i = 0; i < genes.size(); i++)
        if (genes[i] != 101)
            return r.Fail(Row("vizuraz", static_cast<long long>(i)) + " has a genome of " + std::to_string(genes[i]) +
                          " genes, not 101");
    return true;
}

bool ReadRecordedOutput(Reader& r, Snapshot& s) {
    for (int k = 0; k < 8; k++) {
        s.SlotReached[k] = -1;
        s.PopulationRows[k].clear();
    }
    bool ok = ReadNumbered(r, "population_reached",
                           "SELECT replicate - 1, last_slot FROM population_reached ORDER BY replicate", 8,
                           [&](sqlite3_stmt* st, int i) {
                               if (!Int(r, st, 1, Row("population_reached", i + 1) + " last_slot", &s.SlotReached[i]))
                                   return false;
                               if (s.SlotReached[i] < -1 || s.SlotReached[i] > kMaxSlot)
                                   return r.Fail(Row("population_reached", i + 1) + ": last_slot out of range");
                               return true;
                           });
    if (!ok) return false;
    ok = EachRow(r, "population_rows", "SELECT replicate, slot, col, value FROM population_rows ORDER BY replicate, slot, col",
                 [&](sqlite3_stmt* st) {
                     int rep = 0, slot = 0, col = 0;
                     double value = 0;
                     if (!Int(r, st, 0, "population_rows replicate", &rep) || !Int(r, st, 1, "population_rows slot", &slot) ||
                         !Int(r, st, 2, "population_rows col", &col) || !Real(r, st, 3, "population_rows value", &value))
                         return false;
                     if (rep < 1 || rep > 8) return r.Fail("population_rows: replicate " + std::to_string(rep) + " out of range 1..8");
                     std::vector<double>& rows = s.PopulationRows[rep - 1];
                     long long expected = static_cast<long long>(rows.size());
                     if (static_cast<long long>(slot) * kPopulationColumns + col != expected || col >= kPopulationColumns ||
                         slot > s.SlotReached[rep - 1])
                         return r.Fail("population_rows of replicate " + std::to_string(rep) +
                                       " do not run through every column of slots 0 to last_slot");
                     rows.push_back(value);
                     return true;
                 });
    if (!ok) return false;
    for (int k = 0; k < 8; k++)
        if (s.PopulationRows[k].size() != static_cast<size_t>(s.SlotReached[k] + 1) * kPopulationColumns)
            return r.Fail("population_rows of replicate " + std::to_string(k + 1) +
                          " do not run through every column of slots 0 to last_slot");
    s.IndividualRows.clear();
    return EachRow(r, "individual_rows", StateQuery("replicate, clock", "individual_rows"), [&](sqlite3_stmt* st) {
        RecordedRow row;
        std::string w = Row("individual_rows", static_cast<long long>(s.IndividualRows.size()));
        if (!Int(r, st, 0, w + " replicate", &row.Rep) || !Real(r, st, 1, w + " clock", &row.Clock) ||
            !ReadState(r, st, 2, w, row.State))
            return false;
        s.IndividualRows.push_back(row);
        return true;
    });
}

// ---------------------------------------------------------------------------
// Checks of the values
// ---------------------------------------------------------------------------

bool Whole(double v) { return std::isfinite(v) && v == std::trunc(v); }

// Lowest and highest value trait row t can express.
void TraitRange(int t, double* lo, double* hi) {
    *lo = 2.0 * gTraitGeneNumber[t] * gTraitLowValue[t];
    *hi = 2.0 * gTraitGeneNumber[t] * gTraitHighValue[t];
    const double colourMax[3] = {gC1ColorMax, gC2ColorMax, gC3ColorMax};
    if (t >= 4 && t <= 6) {
        *lo /= colourMax[t - 4];
        *hi /= colourMax[t - 4];
    }
    int code = gTraitCodeNumber[t];
    if (code == AdultSize || code == Speed || code == RepEvntsRem) {
        if (*lo < 1.0) *lo = 1.0; // expression floors these at 1
        if (*hi < 1.0) *hi = 1.0;
    }
    if (code == Gender) {
        *lo = 1.0;
        *hi = 2.0;
    }
}

bool CheckRun(Reader& r, const Snapshot& s) {
    if (s.FieldX != 1000 && s.FieldX != 2000 && s.FieldX != 3000)
        return r.Fail("run field_x is " + std::to_string(s.FieldX) + ", not 1000, 2000 or 3000");
    if (s.FieldY != 1000 && s.FieldY != 2000 && s.FieldY != 3000)
        return r.Fail("run field_y is " + std::to_string(s.FieldY) + ", not 1000, 2000 or 3000");
    if (s.ClockSteps < 0 || s.ClockSteps > kMaxClockSteps || s.Clock != s.ClockSteps * 0.01)
        return r.Fail("run clock does not match clock_steps, or lies outside 0..2000");
    if (s.Replicate < 1 || s.Replicate > 8) return r.Fail("run replicate is out of range 1..8");
    if (s.NextCode < 0) return r.Fail("run next_code is negative");
    if (!std::isfinite(s.RepRateCounter) || !std::isfinite(s.DeathRateCounter) || s.RepRateCounter < 0 ||
        s.DeathRateCounter < 0)
        return r.Fail("run rate counters must be numbers of at least 0");
    for (int c = 0; c < 3; c++)
        if (!std::isfinite(s.CountColor[c]) || !(s.AverageColor[c] >= 0.0 && s.AverageColor[c] <= 1.0))
            return r.Fail("run colour sums and averages must be numbers, averages in 0..1");
    if (!RandomStateValid(s.RandomState)) return r.Fail("run random_state is not a state of the random generator");
    std::set<std::string> seen;
    for (const auto& kv : s.Settings) {
        if (SettingKindOf(kv.first.c_str()) < 0) return r.Fail("settings: unknown key " + kv.first);
        if (!seen.insert(kv.first).second) return r.Fail("settings: " + kv.first + " given twice");
    }
    for (int i = 0; i < gSettingRowCount; i++)
        if (seen.count(gSettingRows[i].key) == 0) return r.Fail(std::string("settings: no ") + gSettingRows[i].key);
    return true;
}

bool CheckLayout(Reader& r, const Snapshot& s) {
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++)
        for (int k = 0; k < gTraitGeneNumber[t]; k++, g++)
            if (s.GeneTraitCode[g] != gTraitCodeNumber[t])
                return r.Fail(Row("genes", g) + ": trait_code " + std::to_string(s.GeneTraitCode[g]) +
                              " differs from this program's gene " + std::to_string(g));
    std::set<std::pair<int, int>> loci;
    for (g = 0; g < 101; g++) {
        if (s.GeneChromosome[g] < 0 || s.GeneChromosome[g] > 26 || s.GenePosition[g] < 0 || s.GenePosition[g] > 98)
            return r.Fail(Row("genes", g) + ": chromosome must be 0..26 and position 0..98");
        if (!loci.insert({s.GeneChromosome[g], s.GenePosition[g]}).second)
            return r.Fail(Row("genes", g) + ": two genes at one locus");
    }
    for (int k = 0; k < 27; k++)
        if (s.Centromere[k] < 0 || s.Centromere[k] > 98 || loci.count({k, s.Centromere[k]}) != 0)
            return r.Fail(Row("chromosomes", k) + ": centromere must be a free locus 0..98");
    for (int t = 0; t < 23; t++) {
        if (!(s.AlleleFreq[t] >= 0.0 && s.AlleleFreq[t] <= 1.0)) return r.Fail(Row("traits", t) + ": allele_freq out of 0..1");
        double most = 2.0 * gTraitGeneNumber[t] * static_cast<double>(s.Vizuraz.size());
        if (!Whole(s.AlleleCount[t]) || s.AlleleCount[t] < 0 || s.AlleleCount[t] > most)
            return r.Fail(Row("traits", t) + ": allele_count is not a count of the population's alleles");
    }
    for (int i = 0; i < 11; i++)
        if (!std::isfinite(s.Index[i])) return r.Fail(Row("indices", i) + " is not a finite number");
    return true;
}

bool CheckField(Reader& r, const Snapshot& s) {
    if (s.Blocks.size() > 2u * (s.FieldX / 100) * (s.FieldY / 100)) return r.Fail("table blocks has more blocks than the field holds");
    for (size_t i = 0; i < s.Blocks.size(); i++) {
        const Block& b = s.Blocks[i];
        std::string w = Row("blocks", static_cast<long long>(i));
        if (b.X < 100 || b.X > s.FieldX - 200 || b.Y < 100 || b.Y > s.FieldY - 200) return r.Fail(w + ": off the field");
        if (!((b.Kind == 0 && b.Style == 1) || (b.Kind == 1 && b.Style >= 4 && b.Style <= 7)))
            return r.Fail(w + ": kind must be 0 (style 1) or 1 (style 4..7)");
    }
    for (size_t i = 0; i < s.Resources.size(); i++) {
        const Resource& k = s.Resources[i];
        std::string w = Row("resources", static_cast<long long>(i));
        if (k.X < 0 || k.X > s.FieldX || k.Y < 0 || k.Y > s.FieldY) return r.Fail(w + ": off the field");
        if (k.Class < 1 || k.Class > 3) return r.Fail(w + ": class " + std::to_string(k.Class) + ", not 1..3");
        if (k.Size < 1 || k.Size > 3) return r.Fail(w + ": size " + std::to_string(k.Size) + ", not 1..3");
        if (k.Eaten != 0 && k.Eaten != 1) return r.Fail(w + ": eaten must be 0 or 1");
    }
    return true;
}

bool CheckVibbet(Reader& r, const Snapshot& s, size_t i, double lastCode) {
    const Vibbet& v = s.Vizuraz[i];
    const double* st = v.State.data();
    std::string w = Row("vizuraz", static_cast<long long>(i));
    for (int k = 0; k < kStateSlots; k++)
        if (!std::isfinite(st[k])) return r.Fail(w + ": " + kSnapshotStateColumns[k] + " is not a finite number");
    if (v.GridX < 0 || v.GridX > s.FieldX || v.GridY < 0 || v.GridY > s.FieldY)
        return r.Fail(w + ": position " + std::to_string(v.GridX) + "," + std::to_string(v.GridY) + " is off the " +
                      std::to_string(s.FieldX) + " x " + std::to_string(s.FieldY) + " field");
    for (int g = 0; g < 101; g++) {
        int t = TraitRowOfCode(s.GeneTraitCode[g]);
        if (t < 0) return r.Fail(w + ": gene " + std::to_string(g) + " belongs to no trait");
        for (double a : {v.Alleles1[g], v.Alleles2[g]})
            if (a != gTraitLowValue[t] && a != gTraitHighValue[t])
                return r.Fail(w + ": gene " + std::to_string(g) + " holds an allele that is not its trait's low or high value");
    }
    for (int t = 0; t < gNumberOfTraits; t++) {
        double lo, hi;
        TraitRange(t, &lo, &hi);
        int code = gTraitCodeNumber[t];
        if (code == RepEvntsRem) lo = -1e9; // used up by matings
        if (st[code] < lo || st[code] > hi)
            return r.Fail(w + ": " + kSnapshotStateColumns[code] + " lies outside its trait's range");
    }
    if (v.SpeedClass != static_cast<int>(st[Speed])) return r.Fail(w + ": speed_class does not match Speed");
    if (v.SizeClass < 0 || v.SizeClass > st[AdultSize] || st[Size] != v.SizeClass)
        return r.Fail(w + ": size_class must be 0..AdultSize and equal Size");
    if (st[Gender] != 1.0 && st[Gender] != 2.0) return r.Fail(w + ": Gender must be 1 or 2");
    if (!Whole(st[FertFlag]) || st[FertFlag] < 0 || st[FertFlag] > 3) return r.Fail(w + ": FertFlag must be 0..3");
    if (!Whole(st[Dir] / 45.0) || st[Dir] < 0 || st[Dir] >= 360) return r.Fail(w + ": Dir must be a multiple of 45 in 0..315");
    if (st[Age] < 0 || st[NumEggsLaid] < 0) return r.Fail(w + ": Age and NumEggsLaid must be at least 0");
    if (!Whole(st[CodeNum]) || st[CodeNum] <= lastCode || st[CodeNum] > s.NextCode)
        return r.Fail(w + ": CodeNum must rise along the table and not pass run next_code");
    for (int p : {Parent1, Parent2})
        if (!Whole(st[p]) || st[p] < 0 || st[p] > s.NextCode)
            return r.Fail(w + ": " + kSnapshotStateColumns[p] + " is not a Code# of the run");
    if (st[CauseDth] != 0) return r.Fail(w + ": a living individual has a CauseDth");
    return true;
}

bool CheckRecorded(Reader& r, const Snapshot& s) {
    if (s.PopulationStart < 0 || s.PopulationStart > kMaxSlot) return r.Fail("run population_start out of range");
    for (int k = s.Replicate; k < 8; k++)
        if (s.SlotReached[k] >= 0) return r.Fail("population_rows hold a replicate after run replicate");
    for (int k = 0; k < 8; k++)
        for (double v : s.PopulationRows[k])
            if (std::isinf(v)) return r.Fail("population_rows hold an infinite value");
    for (size_t i = 0; i < s.IndividualRows.size(); i++) {
        const RecordedRow& row = s.IndividualRows[i];
        std::string w = Row("individual_rows", static_cast<long long>(i));
        if (row.Rep < 1 || row.Rep > s.Replicate) return r.Fail(w + ": replicate out of 1..run replicate");
        if (!std::isfinite(row.Clock) || row.Clock < 0) return r.Fail(w + ": clock must be a number of at least 0");
        for (int k = 0; k < kStateSlots; k++)
            if (!std::isfinite(row.State[k])) return r.Fail(w + ": " + kSnapshotStateColumns[k] + " is not a finite number");
        if (!Whole(row.State[CauseDth]) || row.State[CauseDth] < 1 || row.State[CauseDth] > 6)
            return r.Fail(w + ": CauseDth must be 1..6");
    }
    return true;
}

bool CheckAll(Reader& r, const Snapshot& s) {
    if (!CheckRun(r, s) || !CheckLayout(r, s) || !CheckField(r, s) || !CheckRecorded(r, s)) return false;
    double lastCode = 0;
    for (size_t i = 0; i < s.Vizuraz.size(); i++) {
        if (!CheckVibbet(r, s, i, lastCode)) return false;
        lastCode = s.Vizuraz[i].State[CodeNum];
    }
    return true;
}

// Reads the open database into s, checking its marks and then every table.
bool ReadDatabase(Reader& r, Snapshot& s) {
    int id = 0, version = 0;
    bool ok = EachRow(r, "header", "PRAGMA application_id", [&](sqlite3_stmt* st) {
        id = sqlite3_column_int(st, 0);
        return true;
    });
    if (!ok) {
        r.error.clear();
        if (sqlite3_errcode(r.db) == SQLITE_CORRUPT)
            return r.Fail(std::string("the database is damaged or cut short (") + sqlite3_errmsg(r.db) + ")");
        return r.Fail(std::string("not an SQLite database (") + sqlite3_errmsg(r.db) + ")");
    }
    if (id != kSnapshotApplicationId) {
        int tables = 0;
        EachRow(r, "header", "SELECT count(*) FROM sqlite_master", [&](sqlite3_stmt* st) {
            tables = sqlite3_column_int(st, 0);
            return true;
        });
        r.error.clear();
        if (tables == 0) return r.Fail("holds no tables: an empty or cut-short file, not a Vizuraz snapshot");
        return r.Fail("an SQLite database, but not a Vizuraz snapshot");
    }
    EachRow(r, "header", "PRAGMA user_version", [&](sqlite3_stmt* st) {
        version = sqlite3_column_int(st, 0);
        return true;
    });
    if (version != kSnapshotFormat)
        return r.Fail("snapshot format version " + std::to_string(version) + "; this program reads version " +
                      std::to_string(kSnapshotFormat));
    std::string check;
    ok = EachRow(r, "header", "PRAGMA quick_check", [&](sqlite3_stmt* st) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (check.empty() && t != nullptr) check = reinterpret_cast<const char*>(t);
        return true;
    });
    if (!ok || check != "ok") {
        r.error.clear();
        return r.Fail("the database is damaged or cut short (" + (check.empty() ? std::string(sqlite3_errmsg(r.db)) : check) + ")");
    }
    return ReadRunTable(r, s) && ReadSettings(r, s) && ReadLayoutAndStats(r, s) && ReadField(r, s) &&
           ReadPopulation(r, s) && ReadRecordedOutput(r, s) && CheckAll(r, s);
}

} // namespace

// Reads and checks the snapshot at path.
bool ReadSnapshotFile(const std::string& path, Snapshot* s, std::string* error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *error = "snapshot \"" + path + "\": " + strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = "snapshot \"" + path + "\": not a regular file";
        return false;
    }
    Reader r;
    if (sqlite3_open_v2(path.c_str(), &r.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        r.Fail(std::string("cannot open: ") + sqlite3_errmsg(r.db));
    else
        ReadDatabase(r, *s);
    sqlite3_close(r.db);
    if (!r.error.empty()) {
        *error = "snapshot \"" + path + "\": " + r.error;
        return false;
    }
    return true;
}

// The same checks on a snapshot already in memory.
bool CheckSnapshot(const Snapshot& s, std::string* error) {
    Reader r;
    if (CheckAll(r, s)) return true;
    *error = r.error;
    return false;
}
