// experiment.cpp: reads an experiment file (TOML) and expands it into its runs.
#include "sweep/sweep.h"

#include "settings/settings.h" // SettingKindOf
#include "snapshot/snapshot.h" // ReadSnapshotFile, for start_from

#include <toml++/toml.h> // toml::parse, the kept TOML reader

#include <algorithm>
#include <cerrno>
#include <charconv> // std::to_chars: the shortest text of a double
#include <cstdio>
#include <cstring>
#include <cstdlib> // realpath, free

namespace {

// Runs one experiment may ask for; far beyond any real sweep, and it keeps a typing slip from
// filling the disk.
const long kMaxRuns = 1000000;

// One settings key and the values it takes: one for [settings], one or more for [vary].
struct KeyValues {
    std::string Key;
    std::vector<std::string> Values;
};

// What one [[set]] (or the file itself when it has none) asks for.
struct RunSet {
    std::vector<KeyValues> Fixed;  // [settings]
    std::vector<KeyValues> Varied; // [vary]
};

// "FILE:LINE: what", or "FILE: what" when the line is unknown.
std::string At(const std::string& file, const toml::node* node, const std::string& what) {
    if (node != nullptr && node->source().begin.line > 0)
        return file + ":" + std::to_string(node->source().begin.line) + ": " + what;
    return file + ": " + what;
}

// The entries of a table in the order the file wrote them (toml++ keeps them sorted by name).
std::vector<std::pair<std::string, const toml::node*>> InFileOrder(const toml::table& table) {
    std::vector<std::pair<std::string, const toml::node*>> entries;
    for (auto&& [key, node] : table) entries.push_back({std::string(key.str()), &node});
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const auto& sa = a.second->source().begin;
        const auto& sb = b.second->source().begin;
        return sa.line != sb.line ? sa.line < sb.line : sa.column < sb.column;
    });
    return entries;
}

// The text a value of key would be typed as; "" with *why set when its type does not fit the key.
bool ValueText(const std::string& key, const toml::node& node, std::string* text, std::string* why) {
    int kind = SettingKindOf(key.c_str());
    if (kind == kCheckBox || kind == kRadioEven) {
        if (auto b = node.as_boolean()) {
            *text = b->get() ? "1" : "0";
            return true;
        }
        if (auto i = node.as_integer(); i != nullptr && (i->get() == 0 || i->get() == 1)) {
            *text = std::to_string(i->get());
            return true;
        }
        *why = key + " is a switch: it takes true, false, 1 or 0";
        return false;
    }
    if (kind == kTextEntry) {
        if (auto s = node.as_string()) {
            *text = s->get();
            return true;
        }
        *why = key + " takes a text in quotes";
        return false;
    }
    if (auto i = node.as_integer()) {
        *text = std::to_string(i->get());
        return true;
    }
    if (auto f = node.as_floating_point()) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, f->get());
        *text = std::string(buf, res.ptr);
        return true;
    }
    *why = key + " takes a number";
    return false;
}

// Reads a [settings] (varied false) or [vary] table into keys; false with *error.
bool ReadKeys(const toml::node& node, const std::string& tableName, bool varied, const std::string& file,
              std::vector<KeyValues>* keys, std::string* error) {
    const toml::table* table = node.as_table();
    if (table == nullptr) {
        *error = At(file, &node, "\"" + tableName + "\" must be a table of settings keys");
        return false;
    }
    for (auto& [key, value] : InFileOrder(*table)) {
        if (key == "sFilename") {
            *error = At(file, value, "sFilename comes from the experiment's name: write name = \"...\" at the top");
            return false;
        }
        if (SettingKindOf(key.c_str()) < 0) {
            *error = At(file, value, "unknown settings key in [" + tableName + "]: " + key);
            return false;
        }
        KeyValues kv{key, {}};
        std::string text, why;
        if (!varied) {
            if (!ValueText(key, *value, &text, &why)) {
                *error = At(file, value, why);
                return false;
            }
            kv.Values.push_back(text);
        } else {
            const toml::array* list = value->as_array();
            if (list == nullptr) {
                *error = At(file, value, "[" + tableName + "] " + key + " must be a list of values, like [1, 2]");
                return false;
            }
            if (list->empty()) {
                *error = At(file, value, "[" + tableName + "] " + key + " is an empty list");
                return false;
            }
            for (const toml::node& item : *list) {
                if (!ValueText(key, item, &text, &why)) {
                    *error = At(file, &item, why);
                    return false;
                }
                kv.Values.push_back(text);
            }
        }
        keys->push_back(kv);
    }
    return true;
}

// Reads the settings and vary tables of table (the file or one [[set]]); other keys than those
// allowed are refused.
bool ReadSet(const toml::table& table, const std::string& where, const std::vector<std::string>& allowed,
             const std::string& file, RunSet* set, std::string* error) {
    for (auto& [key, value] : InFileOrder(table)) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            *error = At(file, value, "unknown key " + where + key);
            return false;
        }
        if (key == "settings" && !ReadKeys(*value, "settings", false, file, &set->Fixed, error)) return false;
        if (key == "vary" && !ReadKeys(*value, "vary", true, file, &set->Varied, error)) return false;
    }
    for (const KeyValues& v : set->Varied)
        for (const KeyValues& f : set->Fixed)
            if (v.Key == f.Key) {
                *error = file + ": " + v.Key + " is both in [settings] and in [vary]" +
                         (where.empty() ? "" : " of one [[set]]");
                return false;
            }
    return true;
}

// The set's keys over the file's: a key the set gives, fixed or varied, replaces the file's.
RunSet Joined(const RunSet& top, const RunSet& set) {
    auto given = [&](const std::string& key) {
        for (const auto* list : {&set.Fixed, &set.Varied})
            for (const KeyValues& kv : *list)
                if (kv.Key == key) return true;
        return false;
    };
    RunSet out;
    for (const KeyValues& kv : top.Fixed)
        if (!given(kv.Key)) out.Fixed.push_back(kv);
    for (const KeyValues& kv : top.Varied)
        if (!given(kv.Key)) out.Varied.push_back(kv);
    out.Fixed.insert(out.Fixed.end(), set.Fixed.begin(), set.Fixed.end());
    out.Varied.insert(out.Varied.end(), set.Varied.begin(), set.Varied.end());
    return out;
}

// A whole number in lo..hi from key; false with *error.
bool ReadWhole(const toml::node& node, const std::string& key, long long lo, long long hi, const std::string& file,
               long long* value, std::string* error) {
    auto i = node.as_integer();
    if (i == nullptr || i->get() < lo || i->get() > hi) {
        *error = At(file, &node, key + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    }
    *value = i->get();
    return true;
}

// "sFilename=x nVizuraz=100": how a run is named in messages.
std::string Describe(const SweepRun& run, size_t from) {
    std::string text;
    for (size_t i = from; i < run.Settings.size(); i++) text += " " + run.Settings[i].first + "=" + run.Settings[i].second;
    return text;
}

// The base name of path without its folder and ".toml".
// Reads start_from = "FILE": a snapshot every run begins with, named relative to the experiment
// file's folder; it is read and checked now, before any run is written.
// NOTE: kept as an absolute name, since each run works in a folder of its own.
static bool ReadStartFrom(const toml::table& doc, const std::string& file, Experiment* out, std::string* error) {
    const toml::node* start = doc.get("start_from");
    if (start == nullptr) return true;
    if (!start->is_string() || start->as_string()->get().empty()) {
        *error = At(file, start, "start_from must be a snapshot file's name in quotes");
        return false;
    }
    std::string path = start->as_string()->get();
    size_t slash = file.find_last_of('/');
    if (path[0] != '/' && slash != std::string::npos) path = file.substr(0, slash + 1) + path;
    if (char* real = realpath(path.c_str(), nullptr)) {
        path = real;
        free(real);
    }
    Snapshot snapshot;
    std::string why;
    if (!ReadSnapshotFile(path, &snapshot, &why)) {
        *error = file + ": start_from: " + why;
        return false;
    }
    out->StartFrom = path;
    return true;
}

std::string FileStem(const std::string& path) {
    std::string base = path.substr(path.find_last_of('/') + 1);
    if (base.size() > 5 && base.compare(base.size() - 5, 5, ".toml") == 0) base.resize(base.size() - 5);
    return base;
}

} // namespace

// Reads and checks the experiment in text.
bool ParseExperiment(const std::string& text, const std::string& file, Experiment* out, std::string* error) {
    *out = Experiment();
    out->Path = file;
    out->Text = text;
    toml::table doc;
    try {
        doc = toml::parse(text, file);
    } catch (const toml::parse_error& e) {
        *error = file + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
        return false;
    }

    RunSet top;
    if (!ReadSet(doc, "", {"name", "seed", "repetitions", "start_from", "settings", "vary", "set"}, file, &top, error))
        return false;
    if (!ReadStartFrom(doc, file, out, error)) return false;
    if (const toml::node* name = doc.get("name")) {
        if (!name->is_string()) {
            *error = At(file, name, "name must be a text in quotes");
            return false;
        }
        out->Name = name->as_string()->get();
    } else {
        out->Name = FileStem(file);
    }
    const toml::node* seed = doc.get("seed");
    if (seed == nullptr) {
        *error = file + ": seed is missing (seed = N, a whole number from 0 up): it makes the sweep repeatable";
        return false;
    }
    long long value;
    if (!ReadWhole(*seed, "seed", 0, INT64_MAX, file, &value, error)) return false;
    out->Seed = static_cast<uint64_t>(value);
    if (const toml::node* reps = doc.get("repetitions")) {
        if (!ReadWhole(*reps, "repetitions", 1, kMaxRuns, file, &value, error)) return false;
        out->Repetitions = static_cast<int>(value);
    }

    std::vector<RunSet> sets;
    if (const toml::node* setNode = doc.get("set")) {
        const toml::array* list = setNode->as_array();
        if (list == nullptr || list->empty() || !list->is_array_of_tables()) {
            *error = At(file, setNode, "set must be one or more [[set]] tables");
            return false;
        }
        for (const toml::node& item : *list) {
            RunSet s;
            if (!ReadSet(*item.as_table(), "in [[set]]: ", {"settings", "vary"}, file, &s, error)) return false;
            sets.push_back(Joined(top, s));
        }
    } else {
        sets.push_back(top);
    }

    // Every varied key, in the order the file first names it, is a column of the tables.
    for (const RunSet& s : sets)
        for (const KeyValues& kv : s.Varied)
            if (std::find(out->VariedKeys.begin(), out->VariedKeys.end(), kv.Key) == out->VariedKeys.end())
                out->VariedKeys.push_back(kv.Key);

    // Combinations: the first varied key changes slowest, repetitions innermost.
    long total = 0;
    for (const RunSet& s : sets) {
        long combos = 1;
        for (const KeyValues& kv : s.Varied) {
            combos *= static_cast<long>(kv.Values.size());
            if (combos > kMaxRuns) break;
        }
        total += combos * out->Repetitions;
        if (combos > kMaxRuns || total > kMaxRuns) {
            *error = file + ": more than " + std::to_string(kMaxRuns) + " runs";
            return false;
        }
        for (long c = 0; c < combos; c++) {
            SweepRun base;
            base.Combination = out->Combinations++;
            base.Settings.push_back({"sFilename", out->Name});
            for (const KeyValues& kv : s.Fixed) base.Settings.push_back({kv.Key, kv.Values[0]});
            size_t fixedEnd = base.Settings.size();
            long rest = c;
            std::vector<std::pair<std::string, std::string>> varied(s.Varied.size());
            for (size_t k = s.Varied.size(); k-- > 0;) {
                long n = static_cast<long>(s.Varied[k].Values.size());
                varied[k] = {s.Varied[k].Key, s.Varied[k].Values[rest % n]};
                rest /= n;
            }
            base.Settings.insert(base.Settings.end(), varied.begin(), varied.end());
            // Repetitions differ only in their seeds: one check covers them all.
            base.Number = static_cast<int>(out->Runs.size()) + 1;
            std::string why;
            if (!CheckRunSettings(base, out->VariedKeys, &why)) {
                std::string settings = Describe(base, varied.empty() ? 0 : fixedEnd);
                *error = file + ": run " + std::to_string(base.Number) + " (" + settings.substr(1) + "): " + why;
                return false;
            }
            for (int r = 1; r <= out->Repetitions; r++) {
                SweepRun run = base;
                run.Number = static_cast<int>(out->Runs.size()) + 1;
                run.Repetition = r;
                run.Seed = SweepRunSeed(out->Seed, run.Number);
                out->Runs.push_back(run);
            }
        }
    }
    return true;
}

// Reads and checks the experiment file at path.
bool ReadExperiment(const std::string& path, Experiment* out, std::string* error) {
    std::string text;
    if (!ReadWholeFile(path, &text, error)) return false;
    return ParseExperiment(text, path, out, error);
}
