// folders.h: where a run's output files and the view's textures live, worked out from the program's path.
#pragma once

#include <string>

// The two folders of a program installed at exePath, each ending in "/".
struct ProgramFolders {
    std::string output;   // folder that receives every output file
    std::string textures; // folder that holds the texture files
};

// The folders of the program at exePath (an absolute path). Inside an application bundle
// (a "Contents" folder on the path) the textures are in its Contents/Resources/ folder and the
// output goes beside the bundle; otherwise the output goes beside the program and the
// textures are in the resources/ folder next to it. An empty exePath gives the current folder.
ProgramFolders FoldersFromExecutable(const std::string& exePath);

// Sets gFilePath and gTexFilePath for the program at exePath; false (and the current folder
// for both) when a folder does not fit the 255 characters of the path buffers.
bool SetFolders(const std::string& exePath);

// Creates dir and its parents when missing; false with errno set when it cannot.
bool MakeFolders(const std::string& dir);
