// settings.h: the run parameters as the user enters them, one table of rows shared by the
// settings window and the command-line runner.
#pragma once

#include <string>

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

// Integer value of an entry's text: strtol base 10, 0 when it does not start with a number.
long read_n(const char* text);
// Real value of an entry's text: strtod, 0 when it does not start with a number.
double read_d(const char* text);

// Runs the checks in row order, storing each accepted value; on the first failure returns 0 with
// *message set to the row's message; on success refreshes gMutationFactor and returns 1.
int ValidateSettings(const SettingsSource& src, const char** message);
