// temp_folder.h: a fresh temporary folder for one test's files, removed with everything in it.
#pragma once

#include <string>

// A new empty folder under /tmp (Path ends in "/"), removed again when the object goes.
// NOTE: a test that cannot get its own folder stops the test program at once: writing into a
// shared folder instead could read another test's files, or remove them.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path;
};
