// settings.h: the run parameters as the user enters them, one table of rows shared by the
// settings window and the command-line runner.
#pragma once

#include <string>
#include <vector>

// Kind of widget a key is entered with; numeric entries differ in how they show their value.
enum SettingKind { kTextEntry, kCheckBox, kRadioEven, kIntegerEntry, kFineRealEntry, kCoarseRealEntry };

// One widget key and its kind.
struct SettingKey {
    const char* key;
    SettingKind kind;
};

// Every widget key in validation order, including "bBlocksRandom" (the partner of the
// "bBlocksEven" radio button, listed right after it).
extern const SettingKey gSettingKeys[];
extern const int gSettingKeyCount;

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
// Kind of the widget of key, or -1 when the key is unknown.
int SettingKindOf(const char* key);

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

// Text that, entered under key, stores the current global value again exactly: the file name,
// "1"/"0" for switches, "%d" for integers and the shortest text that reads back as the same
// double for reals. NOTE: "nLength" gives gFieldX and "nWidth" gFieldY, where validation stores them.
std::string StoredText(const char* key);

// ---------------------------------------------------------------------------
// Settings files (settings_file.cpp): "KEY=VALUE" lines, then "seed=N"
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
};

// The settings file of the current globals: a comment line, every settings key as KEY=VALUE in
// validation order, and "seed=N" when withSeed is true. "\n" line ends, no dates, so that two
// runs with the same settings write the same file.
std::string SettingsFileText(bool withSeed, unsigned seed);
// Writes SettingsFileText to path; false with *error set ("cannot write ...") when it cannot.
bool WriteSettingsFile(const std::string& path, bool withSeed, unsigned seed, std::string* error);
// Reads settings file text. Blank lines and lines starting with "#" are skipped; "\r\n" and "\r"
// line ends are accepted. Unknown keys, lines without "=", a bad or repeated seed: false with
// *error "NAME:LINE: ..." (name is how the file is called in the message).
bool ParseSettingsText(const std::string& text, const std::string& name, SettingsFileData* out,
                       std::string* error);
// Reads the settings file at path; false with *error set when it cannot be read or parsed.
bool ReadSettingsFile(const std::string& path, SettingsFileData* out, std::string* error);
