// batch_command.cpp: the vizuraz-batch command line of one run, as argv and as a shell line.
#include "sweep/sweep.h"

// The run's command: its folder, its seed and the settings the experiment gives it; every other
// setting keeps its start value, as in the settings window.
std::vector<std::string> BatchCommand(const std::string& batch, const std::string& dir, const Experiment& exp,
                                      const SweepRun& run) {
    std::vector<std::string> words = {batch, "--quiet", "--out", WithSlash(dir) + RunFolderName(run.Number), "--seed",
                                      std::to_string(run.Seed)};
    if (!exp.StartFrom.empty()) {
        words.push_back("--start-from");
        words.push_back(exp.StartFrom);
    }
    for (const auto& [key, value] : run.Settings) words.push_back(key + "=" + value);
    return words;
}

// text as one word of a POSIX shell: unchanged when safe, else in single quotes.
std::string ShellQuoted(const std::string& text) {
    const char* safe = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+=/.,:@%";
    if (!text.empty() && text.find_first_not_of(safe) == std::string::npos) return text;
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The command as one shell line.
std::string ShellLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + ShellQuoted(w);
    return line;
}
