// rows.cpp: the table of settings rows, how entries are read, and the validation that stores them.
#include "settings/settings.h"

#include "model/model.h"

#include <climits> // INT_MIN, INT_MAX
#include <cmath>   // std::isfinite, std::trunc
#include <cstdio>
#include <cstdlib> // strtol, strtod, abort
#include <cstring>

namespace {

// What a row tests beyond reading its value.
enum RowCheck {
    kNoCheck,     // switches: anything goes
    kRange,       // lo..hi inclusive
    kFilename,    // 1..30 characters, no "/"
    kSimEnd,      // 1, or 10..2000 in steps of 10
    kOutputPrint, // one of 1, 5, 10, 50, 100
    kFieldSide,   // 1000, 2000 or 3000
    kOutputStep,  // 1, or 10..100 in steps of 10
    kResources,   // nine counts, each >= 0, sum <= 1000
    kMigrantTime, // 1..the stop time just stored
    kBlockLimit   // 1..(gFieldX * 0.00007) * gFieldY
};

// One row of the settings: its widget key(s), where the value goes and how it is checked.
struct SettingRow {
    const char* key;        // widget key (first of the nine for the resource row)
    SettingKind kind;       // widget kind
    int* intGlobal;         // where an integer or switch value is stored, or null
    double* realGlobal;     // where a real value is stored, or null
    double lo, hi;          // inclusive range of kRange
    const int* onlyWhenOn;  // the check is skipped (value still stored) while this switch is 0
    RowCheck check;
    const char* message;    // shown when the check fails
};

const char* const kResourceKeys[9] = {"nLNGSmall", "nLNGMedium", "nLNGLarge", "nSHTSmall", "nSHTMedium",
                                      "nSHTLarge", "nSTRSmall",  "nSTRMedium", "nSTRLarge"};
const double kOutputPrints[] = {1, 5, 10, 50, 100};

const char* const kNoFilename = "No filename given!";
const char* const kFilenameLong = "Filename too long - 30 character limit.";
const char* const kFilenameSlash = "Filename cannot contain '/'.";
const char* const kFilenameControl = "Filename cannot contain control characters.";
const char* const kSimEndRange = "Invalid Simulation End parameter (1 or 10-2000; must be a multiple of 10).";
const char* const kSimEndMultiple =
    "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000).";
const char* const kFieldSize = "Invalid Field Size parameter (1000, 2000, or 3000).";

// The rows in the order validation reads them.
const SettingRow kRows[] = {
    {"sFilename", kTextEntry, nullptr, nullptr, 0, 0, nullptr, kFilename, kNoFilename},
    {"bGraphics", kCheckBox, &gGraphics, nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"nVizuraz", kIntegerEntry, &gSetVizuraz, nullptr, 10, 500, nullptr, kRange,
     "Bad number of vibbets given (10-500)."},
    {"bBlocksSwitch", kCheckBox, &gBlocksSwitch, nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"bBlocksEven", kRadioEven, &gRandomBlocks, nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"fSimEnd", kCoarseRealEntry, nullptr, &gStopTime, 1, 2000, nullptr, kSimEnd, kSimEndRange},
    {"fMutationRate", kFineRealEntry, nullptr, &gMutationRate, 0, 5, nullptr, kRange,
     "Invalid Mutation Rate parameter (0-5)."},
    {"nReplicates", kIntegerEntry, &gReplicates, nullptr, 1, 8, nullptr, kRange,
     "Invalid Number of Replicates parameter (1-8)."},
    {"nOutputPrint", kCoarseRealEntry, &gOutputPrint, nullptr, 0, 0, nullptr, kOutputPrint,
     "Invalid Output Print parameter (Use 1, 5, 10, 50, or 100)."},
    {"fEnergyBasal", kFineRealEntry, nullptr, &gEnergyCostBasal, 0, 1, nullptr, kRange,
     "Invalid Basal Energy Cost parameter (0-1)."},
    {"fEnergySensing", kFineRealEntry, nullptr, &gEnergyCostSensing, 0, 1, nullptr, kRange,
     "Invalid Sensing Energy Cost parameter (0-1)."},
    {"fEnergyMovement", kFineRealEntry, nullptr, &gEnergyCostMovement, 0, 1, nullptr, kRange,
     "Invalid Movement Energy Cost parameter (0-1)."},
    {"nOutputStep", kIntegerEntry, &gOutputStep, nullptr, 0, 0, nullptr, kOutputStep,
     "Invalid Output Step parameter (1 or 10-100, must be a multiple of 10)."},
    {"fSupplyRate", kCoarseRealEntry, nullptr, &gSupplyRate, 1, 100, nullptr, kRange,
     "Invalid Supply Rate parameter (1-100)."},
    {"bTrialPopData", kCheckBox, &gFileOut[0], nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"bTrialPopDataCV", kCheckBox, &gFileOut[1], nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"bInfoFile", kCheckBox, &gFileOut[2], nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"bIndividualData", kCheckBox, &gFileOut[3], nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"nFitnessCutoff", kIntegerEntry, &gFitnessOutput, nullptr, 0, INT_MAX, nullptr, kRange,
     "Invalid Fitness Cutoff parameter (must be >= 0)."},
    {"nLNGSmall", kIntegerEntry, gSetResources, nullptr, 0, INT_MAX, nullptr, kResources,
     "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000)."},
    {"bMigration", kCheckBox, &gMigrationSwitch, nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"nMigrantNumber", kIntegerEntry, &gNumberOfMigrants, nullptr, 1, 500, &gMigrationSwitch, kRange,
     "Invalid Migrant Number parameter (1-500)."},
    {"fMigrantTime", kCoarseRealEntry, nullptr, &gMigrantTime, 1, 0, &gMigrationSwitch, kMigrantTime,
     "Invalid Migrant Time parameter (1-Simulation Stop Time)."},
    {"nLength", kIntegerEntry, &gFieldX, nullptr, 0, 0, nullptr, kFieldSide, kFieldSize},
    {"nWidth", kIntegerEntry, &gFieldY, nullptr, 0, 0, nullptr, kFieldSide, kFieldSize},
    {"bMateRed", kCheckBox, &gMateColor1, nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"bMateGreen", kCheckBox, &gMateColor2, nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"bMateBlue", kCheckBox, &gMateColor3, nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"fMaxLifespan", kCoarseRealEntry, nullptr, &gLifeSpan, 10, 2000, nullptr, kRange,
     "Invalid Max Lifespan parameter (10-2000)."},
    {"bBottleneck", kCheckBox, &gBottleneckSwitch, nullptr, 0, 0, nullptr, kNoCheck, nullptr},
    {"fBottleneckTime", kCoarseRealEntry, nullptr, &gBottleneckTime, 10, 2000, &gBottleneckSwitch, kRange,
     "Invalid Bottleneck Time parameter (10-2000)."},
    {"fBottleneckPercent", kCoarseRealEntry, nullptr, &gBottleneckPercent, 1, 99, &gBottleneckSwitch, kRange,
     "Invalid Bottleneck Percent parameter (1-99)."},
    {"nCrossoverEvents", kCoarseRealEntry, &gCrossoverEvents, nullptr, 0, 10, nullptr, kRange,
     "Invalid Crossover Events parameter (0-10)."},
    {"nBlocksNumber", kIntegerEntry, &gSetBlocks, nullptr, 0, 0, nullptr, kBlockLimit,
     "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * width)]."},
};
const int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// A key the table does not hold is a programming error: say so and stop.
[[noreturn]] void NoSuchKey(const char* key) {
    fprintf(stderr, "No such data named ``%s''!\n", key);
    abort();
}

// The row whose widget key is key (the resource row for any of its nine keys), or null.
const SettingRow* FindRow(const char* key) {
    for (int i = 0; i < kRowCount; i++)
        if (strcmp(kRows[i].key, key) == 0) return &kRows[i];
    for (int i = 0; i < 9; i++)
        if (strcmp(kResourceKeys[i], key) == 0) return FindRow(kResourceKeys[0]);
    if (strcmp(key, "bBlocksRandom") == 0) return FindRow("bBlocksEven");
    return nullptr;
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

// Reads, checks and stores the nine resource counts; the row's message on failure.
const char* CheckResources(const SettingsSource& src, const SettingRow& row) {
    int counts[9];
    bool ok = true;
    long long sum = 0; // nine ints cannot overflow a long long
    for (int i = 0; i < 9; i++) {
        if (!ReadInt(src, kResourceKeys[i], &counts[i])) {
            ok = false;
            counts[i] = -1;
        }
        sum += counts[i];
        if (counts[i] < 0) ok = false;
    }
    if (!ok || sum > 1000) return row.message;
    for (int i = 0; i < 9; i++) gSetResources[i] = counts[i];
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
    switch (row.kind) {
    case kTextEntry:
        return CheckFilename(src);
    case kCheckBox:
        *row.intGlobal = src.active(row.key, src.ctx) ? 1 : 0;
        return nullptr;
    case kRadioEven:
        *row.intGlobal = src.active(row.key, src.ctx) ? 0 : 1;
        return nullptr;
    default:
        break;
    }
    if (row.check == kResources) return CheckResources(src, row);

    // Integer keys are read with strtol, real keys with strtod; the key's letter tells which.
    double v;
    int n = 0;
    if (row.key[0] == 'n') {
        if (!ReadInt(src, row.key, &n)) return row.message;
        v = n;
    } else {
        v = read_d(src.text(row.key, src.ctx));
        // Not-a-number passes every range test and an infinite value is no setting: refuse both.
        if (!std::isfinite(v)) return row.check == kSimEnd ? kSimEndRange : row.message;
    }
    const bool tested = row.onlyWhenOn == nullptr || *row.onlyWhenOn != 0;
    if (tested) {
        bool ok = true;
        const char* message = row.message;
        switch (row.check) {
        case kRange: ok = v >= row.lo && v <= row.hi; break;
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

// Every widget key in validation order, including the second radio button of the block pair.
const SettingKey gSettingKeys[] = {
    {"sFilename", kTextEntry},         {"bGraphics", kCheckBox},          {"nVizuraz", kIntegerEntry},
    {"bBlocksSwitch", kCheckBox},      {"bBlocksEven", kRadioEven},       {"bBlocksRandom", kRadioEven},
    {"fSimEnd", kCoarseRealEntry},     {"fMutationRate", kFineRealEntry}, {"nReplicates", kIntegerEntry},
    {"nOutputPrint", kCoarseRealEntry}, {"fEnergyBasal", kFineRealEntry}, {"fEnergySensing", kFineRealEntry},
    {"fEnergyMovement", kFineRealEntry}, {"nOutputStep", kIntegerEntry}, {"fSupplyRate", kCoarseRealEntry},
    {"bTrialPopData", kCheckBox},      {"bTrialPopDataCV", kCheckBox},    {"bInfoFile", kCheckBox},
    {"bIndividualData", kCheckBox},    {"nFitnessCutoff", kIntegerEntry}, {"nLNGSmall", kIntegerEntry},
    {"nLNGMedium", kIntegerEntry},     {"nLNGLarge", kIntegerEntry},      {"nSHTSmall", kIntegerEntry},
    {"nSHTMedium", kIntegerEntry},     {"nSHTLarge", kIntegerEntry},      {"nSTRSmall", kIntegerEntry},
    {"nSTRMedium", kIntegerEntry},     {"nSTRLarge", kIntegerEntry},      {"bMigration", kCheckBox},
    {"nMigrantNumber", kIntegerEntry}, {"fMigrantTime", kCoarseRealEntry}, {"nLength", kIntegerEntry},
    {"nWidth", kIntegerEntry},         {"bMateRed", kCheckBox},           {"bMateGreen", kCheckBox},
    {"bMateBlue", kCheckBox},          {"fMaxLifespan", kCoarseRealEntry}, {"bBottleneck", kCheckBox},
    {"fBottleneckTime", kCoarseRealEntry}, {"fBottleneckPercent", kCoarseRealEntry},
    {"nCrossoverEvents", kCoarseRealEntry}, {"nBlocksNumber", kIntegerEntry},
};
const int gSettingKeyCount = sizeof(gSettingKeys) / sizeof(gSettingKeys[0]);

// Kind of the widget of key, or -1 when the key is unknown.
int SettingKindOf(const char* key) {
    for (int i = 0; i < gSettingKeyCount; i++)
        if (strcmp(gSettingKeys[i].key, key) == 0) return gSettingKeys[i].kind;
    return -1;
}

// Text an entry shows at start, from the current globals.
// NOTE: the window shows gFieldX in the Width entry and gFieldY in the Length entry, the other
// way round from where validation stores them; with equal sides nobody notices.
std::string InitialText(const char* key) {
    if (strcmp(key, "sFilename") == 0) return gFile;
    const SettingRow* row = FindRow(key);
    if (row == nullptr || row->kind == kCheckBox || row->kind == kRadioEven) NoSuchKey(key);
    double v;
    if (row->check == kResources) {
        int i = 0;
        while (strcmp(kResourceKeys[i], key) != 0) i++;
        v = gSetResources[i];
    } else if (row->intGlobal == &gFieldX) {
        v = gFieldY;
    } else if (row->intGlobal == &gFieldY) {
        v = gFieldX;
    } else {
        v = row->intGlobal != nullptr ? *row->intGlobal : *row->realGlobal;
    }
    char text[64];
    switch (row->kind) {
    case kIntegerEntry: snprintf(text, sizeof text, "%d", static_cast<int>(v)); break;
    case kFineRealEntry: snprintf(text, sizeof text, "%.6lf", v); break;
    default: snprintf(text, sizeof text, "%.0lf", v); break;
    }
    return text;
}

// State a switch shows at start (1 checked / selected), from the current globals.
int InitialActive(const char* key) {
    if (strcmp(key, "bBlocksEven") == 0) return gRandomBlocks == 0;
    if (strcmp(key, "bBlocksRandom") == 0) return gRandomBlocks != 0;
    const SettingRow* row = FindRow(key);
    if (row == nullptr || row->kind != kCheckBox) NoSuchKey(key);
    return *row->intGlobal != 0;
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
int ValidateSettings(const SettingsSource& src, const char** message) {
    for (int i = 0; i < kRowCount; i++) {
        const char* failed = ApplyRow(src, kRows[i]);
        if (failed != nullptr) {
            *message = failed;
            return 0;
        }
    }
    SetMutationFactor();
    *message = nullptr;
    return 1;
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
    if (strcmp(key, "sFilename") == 0) return gFile;
    if (strcmp(key, "bBlocksEven") == 0 || strcmp(key, "bBlocksRandom") == 0)
        return InitialActive(key) ? "1" : "0";
    const SettingRow* row = FindRow(key);
    if (row == nullptr) NoSuchKey(key);
    if (row->kind == kCheckBox) return *row->intGlobal != 0 ? "1" : "0";
    if (row->check == kResources) {
        int i = 0;
        while (strcmp(kResourceKeys[i], key) != 0) i++;
        return std::to_string(gSetResources[i]);
    }
    if (row->intGlobal != nullptr) return std::to_string(*row->intGlobal);
    return RoundTripReal(*row->realGlobal);
}
