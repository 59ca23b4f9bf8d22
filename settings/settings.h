// settings.h: the run parameters as the user enters them: one table of rows, read by the
// validation, the settings window, the command-line runner, settings files and the info file.
#pragma once

#include <map>
#include <string>
#include <vector>

// Kind of widget a key is entered with; numeric entries differ in how they show their value.
// NOTE: both block placement keys are kRadioEven; "bBlocksRandom" only mirrors its partner.
enum SettingKind { kTextEntry, kCheckBox, kRadioEven, kIntegerEntry, kFineRealEntry, kCoarseRealEntry };

// What a row tests beyond reading its value.
enum RowCheck {
    kNoCheck,     // switches: anything goes
    kRange,       // lo..hi inclusive
    kFilename,    // 1..30 characters, no "/"
    kSimEnd,      // 1, or 10..2000 in steps of 10
    kOutputPrint, // one of 1, 5, 10, 50, 100
    kFieldSide,   // 1000, 2000 or 3000
    kOutputStep,  // 1, or 10..100 in steps of 10
    kResources,   // a run of neighbouring rows read together: each >= 0, sum <= 1000
    kMigrantTime, // 1..the stop time just stored
    kBlockLimit,  // 1..(gFieldX * 0.00007) * gFieldY
    kPartner      // the second radio button: read through its partner, nothing of its own
};

// The framed sections of the settings window, in the order Tab visits them.
enum SettingSection {
    kGeneral, kBlocks, kResourcesSection, kEnergyCosts, kMateChoice,
    kMigrationSection, kBottleneckSection, kFieldSize, kOutputFiles, kSectionCount
};

// A section's title and the window column it stands in (0, 1 or 2).
struct SectionInfo {
    const char* title;
    int column;
};
extern const SectionInfo gSettingSections[kSectionCount];

// How a row's value is written in the run information file.
enum InfoFormat {
    kInfoValue, // the number as a text stream writes it (a switch as 1 or 0)
    kInfoOnOff  // "ON" or "OFF"
};

// One setting: its key, where its value goes, how it is checked, where the window shows it,
// and its line of the run information file. The table gSettingRows lists them all.
struct SettingRow {
    const char* key;      // widget key: the first letter tells the type (s, b, n, f)
    SettingKind kind;
    int* intGlobal;       // where an integer or switch value is stored, or null
    double* realGlobal;   // where a real value is stored, or null
    struct Check {
        RowCheck check;
        double lo, hi;         // inclusive range of kRange
        const int* onlyWhenOn; // the check is skipped (value still stored) while this switch is 0
        const char* message;   // shown when the check fails
    } check;
    struct Place {
        SettingSection section;
        int line, pair;      // line in the section, and which label/entry pair of the line
        const char* label;   // label before an entry; text of a check box or radio button
        const char* tooltip; // explains the label and the widget alike
        const char* needs[2]; // switch keys that must be on for the widget to apply, or null
    } place;
    struct Info {
        int line;            // position in the run information file, 0 = not written
        const char* label;   // text before the value; rows of one line share its number
        InfoFormat format;
        const int* onlyWhenOn; // written only while this switch is nonzero, or null
    } info;
};

// Every setting in validation order, which also fixes the order of settings files.
extern const SettingRow gSettingRows[];
extern const int gSettingRowCount;

// The row of key, or null when the key is unknown.
const SettingRow* FindSetting(const char* key);
// Kind of the widget of key, or -1 when the key is unknown.
int SettingKindOf(const char* key);
// True for check boxes and radio buttons, whose value is a state rather than a text.
inline bool IsSwitch(SettingKind kind) { return kind == kCheckBox || kind == kRadioEven; }

// Where validation reads the entered values: an entry's text, or a switch's state.
struct SettingsSource {
    const char* (*text)(const char* key, void* ctx); // entry text (numeric or filename)
    int (*active)(const char* key, void* ctx);       // check box / radio button state
    void* ctx;
};

// Text an entry shows at start, from the current globals ("%d", "%.6lf" or "%.0lf").
std::string InitialText(const char* key);
// State a switch shows at start (1 checked / selected), from the current globals.
int InitialActive(const char* key);

// Every entry's text and every switch's state, as a settings window would hold them.
struct SettingsForm {
    std::map<std::string, std::string> text;
    std::map<std::string, int> active;
};
// The form the settings window shows for the current globals.
SettingsForm InitialForm();
// A source that validation reads the form through.
SettingsSource FormSource(SettingsForm& form);
// Enters value under key as typed: an entry takes the text, a switch "1" or "0" (the two radio
// buttons move together). Returns "" or the reason it was refused.
std::string EnterSetting(SettingsForm& form, const std::string& key, const std::string& value);

// Characters at the start of text that an entry of kind keeps as its number while the user types:
// what strtol base 10 (integer entries) or strtod (real entries) reads, leading white space
// included; 0 when the text does not start with a number. Other kinds keep their whole text.
size_t NumericPrefixLength(int kind, const char* text);
// True when the entry of key would keep text exactly as given: wholly a number of the entry's
// kind, or empty (which reads as 0 and meets the row's range check). A value that is not would be
// cut by the window, so taken from a command line or a file it is a typing mistake.
bool EntryKeepsText(const char* key, const char* text);

// Integer value of an entry's text: strtol base 10, 0 when it does not start with a number.
long read_n(const char* text);
// Real value of an entry's text: strtod, 0 when it does not start with a number.
double read_d(const char* text);

// Runs the checks in row order, storing each accepted value; on the first failure returns 0 with
// *message set to the row's message; on success refreshes gMutationFactor and returns 1.
int ValidateSettings(const SettingsSource& src, const char** message);
// The same, also naming the key whose value failed (for a resource total, the first resource key).
int ValidateSettings(const SettingsSource& src, const char** message, const char** failedKey);

// Text that, entered under key, stores the current global value again exactly: the file name,
// "1"/"0" for switches, "%d" for integers and the shortest text that reads back as the same
// double for reals. NOTE: "nLength" gives gFieldX and "nWidth" gFieldY, where validation stores them.
std::string StoredText(const char* key);

// ---------------------------------------------------------------------------
// Settings files (settings_file.cpp): "KEY=VALUE" lines, then "seed=N", and for a run started
// from a snapshot "start_from=PATH"
// ---------------------------------------------------------------------------

// One KEY=VALUE line of a settings file and where it stood.
struct SettingsFileEntry {
    std::string key;
    std::string value; // the text after "=", as it would be typed into the key's field
    int line;          // 1-based
};

// What a settings file holds: its settings in file order, and the seed when it has one.
struct SettingsFileData {
    std::vector<SettingsFileEntry> entries;
    bool hasSeed = false;
    unsigned seed = 0;
    bool hasStartFrom = false;
    std::string startFrom; // the snapshot every replicate began with, as written (never empty)
};

// The settings file of the current globals: a comment line, every settings key as KEY=VALUE in
// validation order, and "seed=N" when withSeed is true. "\n" line ends, no dates, so that two
// runs with the same settings write the same file.
std::string SettingsFileText(bool withSeed, unsigned seed);
// Writes SettingsFileText to path; false with *error set ("cannot write ...") when it cannot.
bool WriteSettingsFile(const std::string& path, bool withSeed, unsigned seed, std::string* error);
// Reads settings file text. Blank lines and lines starting with "#" are skipped; "\r\n" and "\r"
// line ends are accepted. Unknown keys, lines without "=", a bad or repeated seed, a repeated or
// empty start_from: false with *error "NAME:LINE: ..." (name is how the file is called in the message).
bool ParseSettingsText(const std::string& text, const std::string& name, SettingsFileData* out,
                       std::string* error);
// True when text is a seed: decimal digits only, at most 4294967295; *seed is then set.
bool ParseSeedText(const std::string& text, unsigned* seed);
// Reads the settings file at path; false with *error set when it cannot be read or parsed.
bool ReadSettingsFile(const std::string& path, SettingsFileData* out, std::string* error);

// Reads the whole file at path into *text; false with *error naming the file and the reason.
bool ReadWholeFile(const std::string& path, std::string* text, std::string* error);

// ---------------------------------------------------------------------------
// Settings files in the settings window, and the last settings used (remembered.cpp)
// ---------------------------------------------------------------------------

// The form of the default settings, as a settings window opened at start-up shows them; no
// setting changes.
SettingsForm DefaultForm();
// Checks form as the Run button would, without changing any setting. True with *text (when not
// null) the settings file of the form's values and the seed when withSeed; false with *message
// and *failedKey naming the first value that fails.
bool FormSettingsText(SettingsForm& form, bool withSeed, unsigned seed, std::string* text, const char** message,
                      const char** failedKey);
// Reads the settings file at path into *form: the file's values over the defaults, each one as
// the window would keep it, and all of them together passing the checks of a run. *data gets the
// file's lines and its seed. False with *error naming the file, and the line and key at fault.
bool ReadSettingsForm(const std::string& path, SettingsForm* form, SettingsFileData* data, std::string* error);
// Writes text to path through a temporary file beside it, renamed into place when whole, so that
// an old file is replaced only by a complete new one; false with *error naming the file and why.
bool WriteFileWhole(const std::string& path, const std::string& text, std::string* error);

// The file that holds the last settings used: $XDG_CONFIG_HOME/vizuraz/last-settings.txt, or
// ~/.config/vizuraz/last-settings.txt when XDG_CONFIG_HOME is unset or empty; "" when neither
// that nor HOME is set.
std::string LastSettingsPath();
// Remembers the current settings, and the seed when withSeed, as the last settings used (its
// folder is made when missing); false with *error set when they cannot be written.
bool RememberSettings(bool withSeed, unsigned seed, std::string* error);
// The last settings used: true with *form and *data (its seed) when they were remembered and
// read well. False with *note empty when none were remembered, or with *note saying why they
// cannot be used.
bool RecallSettings(SettingsForm* form, SettingsFileData* data, std::string* note);
