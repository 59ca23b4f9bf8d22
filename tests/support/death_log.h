// death_log.h: catches the individual-data rows that removals write, for the model's tests.
#pragma once

#include <map>
#include <string>

// Sends the individual-data rows of replicate 1 to a scratch file: every removal is written.
void StartDeathLog();
// The cause word written for each Code# since StartDeathLog; stops the log.
std::map<int, std::string> StopDeathLog();
