// folders_test.cpp: the output and texture folders worked out from the program's path.
#include "run/folders.h"

#include "output/output.h"

#include <gtest/gtest.h>

#include <string>

struct FolderCase {
    const char* exe;
    const char* output;
    const char* textures;
};

// Bundles, a "Contents" folder above a bundle, plain builds, and names that only contain the word.
TEST(Folders, FromExecutablePath) {
    const FolderCase cases[] = {
        {"/Users/user/Models/App.app/Contents/MacOS/App", "/Users/user/Models/",
         "/Users/user/Models/App.app/Contents/Resources/"},
        {"/Apps/App.app/Contents/MacOS/App", "/Apps/", "/Apps/App.app/Contents/Resources/"},
        // The first "Contents" wins for both folders.
        {"/data/Contents/x/App.app/Contents/MacOS/App", "/", "/data/Contents/Resources/"},
        {"/home/ann/Work/Contents/MacOS/App", "/home/ann/", "/home/ann/Work/Contents/Resources/"},
        {"/Contents/MacOS/App", "/", "/Contents/Resources/"},
        {"/work/main/build/vizuraz", "/work/main/build/", "/work/main/build/resources/"},
        {"/home/ann/TableOfContents/bin/vizuraz", "/home/ann/TableOfContents/bin/",
         "/home/ann/TableOfContents/bin/resources/"},
        {"/vizuraz", "/", "/resources/"},
        {"", "", "resources/"},
    };
    for (const FolderCase& c : cases) {
        ProgramFolders f = FoldersFromExecutable(c.exe);
        EXPECT_EQ(f.output, c.output) << c.exe;
        EXPECT_EQ(f.textures, c.textures) << c.exe;
    }
}

// The path buffers get the folders; a path too long for them falls back to the current folder.
TEST(Folders, SetFoldersFillsBuffersOrFallsBack) {
    EXPECT_TRUE(SetFolders("/opt/vizuraz/vizuraz"));
    EXPECT_STREQ(gFilePath, "/opt/vizuraz/");
    EXPECT_STREQ(gTexFilePath, "/opt/vizuraz/resources/");

    std::string deep = "/" + std::string(250, 'd') + "/vizuraz";
    EXPECT_FALSE(SetFolders(deep));
    EXPECT_STREQ(gFilePath, "");
    EXPECT_STREQ(gTexFilePath, "resources/");
}
