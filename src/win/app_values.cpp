/*
 * Fills App with a lambda during static initialization, before the program's entry function runs.
 */
#include "win/app_values.h"

ApplicationValues App = [] {
    ApplicationValues values = {};
    values.instance = GetModuleHandleA(nullptr);
    return values;
}();
