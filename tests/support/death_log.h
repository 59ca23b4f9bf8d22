// death_log.h: catches the Vizuraz that leave the population, for the model's tests.
#pragma once

#include <map>
#include <string>

// Catches every removal through the model's departure hook.
void StartDeathLog();
// The cause word written for each Code# since StartDeathLog; stops the log.
std::map<int, std::string> StopDeathLog();
