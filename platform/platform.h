// platform.h: services of the operating system that the desktop program needs.
#pragma once

#include <string>

// Absolute path of the running program's executable; empty when the system does not say.
std::string ExecutablePath();
