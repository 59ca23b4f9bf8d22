// exe_path.cpp: the running program's own path, read from /proc.
#include "platform/platform.h"

#include <unistd.h> // readlink

// Absolute path of the running program's executable; empty when the system does not say.
std::string ExecutablePath() {
    std::string buffer(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return "";
    buffer.resize(static_cast<size_t>(n));
    // A program file replaced while it runs is reported with this mark after its name.
    const std::string deleted = " (deleted)";
    if (buffer.size() > deleted.size() && buffer.compare(buffer.size() - deleted.size(), deleted.size(), deleted) == 0)
        buffer.resize(buffer.size() - deleted.size());
    return buffer;
}
