// folders.cpp: the output and texture folders from the program's own path, and making a folder with its parents.
#include "run/folders.h"

#include "output/output.h" // gFilePath, gTexFilePath

#include <sys/stat.h> // mkdir, stat

#include <cerrno>
#include <cstdio>
#include <cstring> // memcpy

// Position of the first path component named exactly "Contents", or npos.
// NOTE: a component, not any occurrence of the word: "/home/TableOfContents/vizuraz" is no bundle.
static size_t FindContents(const std::string& path) {
    size_t p = path.find("/Contents/");
    return p == std::string::npos ? p : p + 1;
}

// The folders of the program at exePath.
ProgramFolders FoldersFromExecutable(const std::string& exePath) {
    ProgramFolders f;
    size_t slash = exePath.rfind('/');
    if (slash == std::string::npos) {
        f.output = "";
        f.textures = "resources/";
        return f;
    }
    size_t p = FindContents(exePath);
    if (p == std::string::npos) {
        f.output = exePath.substr(0, slash + 1);
        f.textures = f.output + "resources/";
        return f;
    }
    // Bundle layout .../Folder/App.app/Contents/MacOS/App: textures in Contents/Resources/,
    // output in the folder two levels above Contents (the one that holds the bundle).
    f.textures = exePath.substr(0, p + 9) + "Resources/";
    f.output = "/";
    if (p >= 3) {
        size_t back = exePath.rfind('/', p - 3);
        if (back != std::string::npos) f.output = exePath.substr(0, back + 1);
    }
    return f;
}

// Copies text into a path buffer of 256; false when it does not fit.
static bool FitPath(char* buffer, const std::string& text) {
    if (text.size() > 255) return false;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// Sets gFilePath and gTexFilePath for the program at exePath.
bool SetFolders(const std::string& exePath) {
    ProgramFolders f = FoldersFromExecutable(exePath);
    if (FitPath(gFilePath, f.output) && FitPath(gTexFilePath, f.textures)) return true;
    fprintf(stderr, "Vizuraz: the program's folder path is longer than 255 characters; "
                    "output files go to the current folder.\n");
    FitPath(gFilePath, "");
    FitPath(gTexFilePath, "resources/");
    return false;
}

// Creates dir and its parents when missing; false with errno set when it cannot.
bool MakeFolders(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); i++) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}
