// rows.cpp: how the settings rows are read from a form, checked and stored, and shown at start.
#include "settings/settings.h"

#include "model/model.h"

#include <climits> // INT_MIN, INT_MAX
#include <cmath>   // std::isfinite, std::trunc
#include <cstdio>
#include <cstdlib> // strtol, strtod, abort
#include <cstring>

namespace {

const double kOutputPrints[] = {1, 5, 10, 50, 100};

const char* const kNoFilename = "No filename given!";
const char* const kFilenameLong = "Filename too long - 30 character limit.";
const char* const kFilenameSlash = "Filename cannot contain '/'.";
const char* const kFilenameControl = "Filename cannot contain control characters.";
const char* const kSimEndMultiple =
    "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000).";

// A key the table does not hold is a programming error: say so and stop.
[[noreturn]] void NoSuchKey(const char* key) {
    fprintf(stderr, "No such data named ``%s''!\n", key);
    abort();
}

// The row of key; an unknown key stops the program.
const SettingRow& RowOf(const char* key) {
    const SettingRow* row = FindSetting(key);
    if (row == nullptr) NoSuchKey(key);
    return *row;
}

// Reads an integer entry; false when its number lies outside the int range.
// NOTE: rows read as integers take the leading digits only, as strtol does ("12.7" is 12).
bool ReadInt(const SettingsSource& src, const char* key, int* value) {
    long n = read_n(src.text(key, src.ctx));
    if (n < INT_MIN || n > INT_MAX) return false;
    *value = static_cast<int>(n);
    return true;
}

// True when v is one of the output print intervals offered.
bool IsOutputPrint(double v) {
    for (double p : kOutputPrints)
        if (v == p) return true;
    return false;
}

// True when v is a whole number of tens.
bool MultipleOfTen(double v) { return v / 10 == std::trunc(v / 10); }

// Reads, checks and stores the resource counts of rows [first, end) together; the message on
// failure, with *failedKey the first count that is negative (or every count's first key when the
// total is too large).
const char* CheckResources(const SettingsSource& src, int first, int end, const char** failedKey) {
    int counts[16];
    long long sum = 0; // a handful of ints cannot overflow a long long
    const char* bad = nullptr;
    for (int i = first; i < end; i++) {
        int& n = counts[i - first];
        if (!ReadInt(src, gSettingRows[i].key, &n)) n = -1;
        sum += n;
        if (n < 0 && bad == nullptr) bad = gSettingRows[i].key;
    }
    if (bad != nullptr || sum > 1000) {
        *failedKey = bad != nullptr ? bad : gSettingRows[first].key;
        return gSettingRows[first].check.message;
    }
    for (int i = first; i < end; i++) *gSettingRows[i].intGlobal = counts[i - first];
    return nullptr;
}

// Checks the file name stem and stores it; the message of the first test it fails.
const char* CheckFilename(const SettingsSource& src) {
    const char* name = src.text("sFilename", src.ctx);
    size_t n = strlen(name);
    if (n == 0) return kNoFilename;
    if (n > 30) return kFilenameLong;
    // A "/" would put the files outside the output folder, or nowhere.
    if (strchr(name, '/') != nullptr) return kFilenameSlash;
    // A line break or tab in a file name breaks the lines of the info file and confuses every
    // tool that lists the files.
    for (const char* c = name; *c != '\0'; c++)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) return kFilenameControl;
    memcpy(gFile, name, n + 1);
    return nullptr;
}

// Reads, checks and stores one row; null when it passes, else the message to show.
const char* ApplyRow(const SettingsSource& src, const SettingRow& row) {
    const SettingRow::Check& c = row.check;
    switch (row.kind) {
    case kTextEntry:
        return CheckFilename(src);
    case kCheckBox:
        *row.intGlobal = src.active(row.key, src.ctx) ? 1 : 0;
        return nullptr;
    case kRadioEven:
        if (c.check != kPartner) *row.intGlobal = src.active(row.key, src.ctx) ? 0 : 1;
        return nullptr;
    default:
        break;
    }

    // Integer keys are read with strtol, real keys with strtod; the key's letter tells which.
    double v;
    int n = 0;
    if (row.key[0] == 'n') {
        if (!ReadInt(src, row.key, &n)) return c.message;
        v = n;
    } else {
        v = read_d(src.text(row.key, src.ctx));
        // Not-a-number passes every range test and an infinite value is no setting: refuse both.
        if (!std::isfinite(v)) return c.message;
    }
    const bool tested = c.onlyWhenOn == nullptr || *c.onlyWhenOn != 0;
    if (tested) {
        bool ok = true;
        const char* message = c.message;
        switch (c.check) {
        case kRange: ok = v >= c.lo && v <= c.hi; break;
        case kOutputPrint: ok = IsOutputPrint(v); break;
        case kFieldSide: ok = v == 1000 || v == 2000 || v == 3000; break;
        case kOutputStep: ok = v == 1 || (v >= 10 && v <= 100 && MultipleOfTen(v)); break;
        case kMigrantTime: ok = v >= 1 && v <= gStopTime; break;
        case kBlockLimit: ok = v >= 1 && v <= (gFieldX * 0.00007) * gFieldY; break;
        case kSimEnd:
            if (v == 1) break;
            if (v < 10 || v > 2000) {
                ok = false;
            } else if (!MultipleOfTen(v)) {
                ok = false;
                message = kSimEndMultiple;
            }
            break;
        default: break;
        }
        if (!ok) return message;
    }
    if (row.intGlobal != nullptr)
        *row.intGlobal = n;
    else
        *row.realGlobal = v;
    return nullptr;
}

} // namespace

// The row of key, or null when the key is unknown.
const SettingRow* FindSetting(const char* key) {
    for (int i = 0; i < gSettingRowCount; i++)
        if (strcmp(gSettingRows[i].key, key) == 0) return &gSettingRows[i];
    return nullptr;
}

// Kind of the widget of key, or -1 when the key is unknown.
int SettingKindOf(const char* key) {
    const SettingRow* row = FindSetting(key);
    return row != nullptr ? row->kind : -1;
}

// Text an entry shows at start, from the current globals.
// NOTE: the window shows gFieldX in the Width entry and gFieldY in the Length entry, the other
// way round from where validation stores them; with equal sides nobody notices.
std::string InitialText(const char* key) {
    const SettingRow& row = RowOf(key);
    if (row.kind == kTextEntry) return gFile;
    if (IsSwitch(row.kind)) NoSuchKey(key);
    double v;
    if (row.intGlobal == &gFieldX) {
        v = gFieldY;
    } else if (row.intGlobal == &gFieldY) {
        v = gFieldX;
    } else {
        v = row.intGlobal != nullptr ? *row.intGlobal : *row.realGlobal;
    }
    char text[64];
    switch (row.kind) {
    case kIntegerEntry: snprintf(text, sizeof text, "%d", static_cast<int>(v)); break;
    case kFineRealEntry: snprintf(text, sizeof text, "%.6lf", v); break;
    default: snprintf(text, sizeof text, "%.0lf", v); break;
    }
    return text;
}

// State a switch shows at start (1 checked / selected), from the current globals.
int InitialActive(const char* key) {
    const SettingRow& row = RowOf(key);
    if (row.kind == kRadioEven) return (gRandomBlocks != 0) == (row.check.check == kPartner);
    if (row.kind != kCheckBox) NoSuchKey(key);
    return *row.intGlobal != 0;
}

// The form the settings window shows for the current globals.
SettingsForm InitialForm() {
    SettingsForm form;
    for (int i = 0; i < gSettingRowCount; i++) {
        const SettingRow& row = gSettingRows[i];
        if (IsSwitch(row.kind))
            form.active[row.key] = InitialActive(row.key);
        else
            form.text[row.key] = InitialText(row.key);
    }
    return form;
}

namespace {
const char* FormText(const char* key, void* ctx) { return static_cast<SettingsForm*>(ctx)->text[key].c_str(); }
int FormActive(const char* key, void* ctx) { return static_cast<SettingsForm*>(ctx)->active[key]; }
} // namespace

// A source that validation reads the form through.
SettingsSource FormSource(SettingsForm& form) { return SettingsSource{FormText, FormActive, &form}; }

// Enters value under key as typed; "" or the reason it was refused.
std::string EnterSetting(SettingsForm& form, const std::string& key, const std::string& value) {
    const SettingRow* row = FindSetting(key.c_str());
    if (row == nullptr) return "unknown settings key: " + key;
    if (!IsSwitch(row->kind)) {
        form.text[key] = value;
        return "";
    }
    if (value != "0" && value != "1") return "a switch takes 1 or 0";
    const bool on = value == "1";
    if (row->kind == kRadioEven) {
        // One of the two placement buttons is always selected: setting one sets the other.
        const bool even = (row->check.check != kPartner) == on;
        for (int i = 0; i < gSettingRowCount; i++)
            if (gSettingRows[i].kind == kRadioEven)
                form.active[gSettingRows[i].key] = (gSettingRows[i].check.check != kPartner) == even;
    } else {
        form.active[key] = on;
    }
    return "";
}

// Characters at the start of text that an entry of kind keeps as its number: what strtol (integer
// entries) or strtod (real entries) reads, leading white space included; 0 when the text does not
// start with a number. Other kinds keep their whole text.
size_t NumericPrefixLength(int kind, const char* text) {
    char* end = nullptr;
    if (kind == kIntegerEntry)
        strtol(text, &end, 10);
    else if (kind == kFineRealEntry || kind == kCoarseRealEntry)
        strtod(text, &end);
    else
        return strlen(text);
    return static_cast<size_t>(end - text);
}

// True when the entry of key keeps text exactly as given: wholly a number of the entry's kind,
// or empty (which reads as 0). Text entries and switches keep anything.
bool EntryKeepsText(const char* key, const char* text) {
    int kind = SettingKindOf(key);
    return NumericPrefixLength(kind, text) == strlen(text);
}

// Integer value of an entry's text: strtol base 10; out-of-range texts saturate.
long read_n(const char* text) { return strtol(text, nullptr, 10); }

// Real value of an entry's text: strtod.
double read_d(const char* text) { return strtod(text, nullptr); }

// Checks every row in order, storing each accepted value; stops at the first failure.
int ValidateSettings(const SettingsSource& src, const char** message, const char** failedKey) {
    const char* ignored = nullptr;
    if (failedKey == nullptr) failedKey = &ignored;
    for (int i = 0; i < gSettingRowCount; i++) {
        const SettingRow& row = gSettingRows[i];
        const char* failed;
        *failedKey = row.key;
        if (row.check.check == kResources) {
            // The neighbouring resource rows are read first and tested together.
            int end = i;
            while (end < gSettingRowCount && gSettingRows[end].check.check == kResources) end++;
            failed = CheckResources(src, i, end, failedKey);
            i = end - 1;
        } else {
            failed = ApplyRow(src, row);
        }
        if (failed != nullptr) {
            *message = failed;
            return 0;
        }
    }
    SetMutationFactor();
    *message = nullptr;
    *failedKey = nullptr;
    return 1;
}

int ValidateSettings(const SettingsSource& src, const char** message) {
    return ValidateSettings(src, message, nullptr);
}

// Text that strtod reads back as exactly v, as short as 15 to 17 significant digits allow.
static std::string RoundTripReal(double v) {
    char text[64];
    for (int digits = 15; digits <= 17; digits++) { // 15 digits write 0.1 as "0.1"
        snprintf(text, sizeof text, "%.*g", digits, v);
        if (strtod(text, nullptr) == v) break;
    }
    return text;
}

// Text that, entered under key, stores the current global value again exactly.
std::string StoredText(const char* key) {
    const SettingRow& row = RowOf(key);
    if (row.kind == kTextEntry) return gFile;
    if (IsSwitch(row.kind)) return InitialActive(key) ? "1" : "0";
    if (row.intGlobal != nullptr) return std::to_string(*row.intGlobal);
    return RoundTripReal(*row.realGlobal);
}
