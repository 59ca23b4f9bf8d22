// temp_folder.cpp: a fresh temporary folder for one test's files, removed with everything in it.
#include "tests/support/temp_folder.h"

#include <cerrno>
#include <cstdio>     // fprintf
#include <cstdlib>    // mkdtemp, abort
#include <cstring>    // strerror
#include <filesystem> // remove_all

// A new empty folder under /tmp; the test program stops when none can be made.
TempFolder::TempFolder() {
    char pattern[] = "/tmp/vizuraz-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        fprintf(stderr, "cannot make a temporary folder: %s\n", strerror(errno));
        abort();
    }
    Path = std::string(pattern) + "/";
}

// Removes the folder and whatever the test left in it.
TempFolder::~TempFolder() {
    std::error_code ignored; // a folder the test already removed is no failure
    std::filesystem::remove_all(Path, ignored);
}
