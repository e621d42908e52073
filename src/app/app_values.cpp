/*
 * Defines the program-wide values, starting with the executable's own module handle.
 */
#include "app/app_values.h"

ApplicationValues App = {GetModuleHandleA(nullptr)};
