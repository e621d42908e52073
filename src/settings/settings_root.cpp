/*
 * Joins key paths to a root held in a fixed buffer, judging by the length snprintf returns whether
 * a result was cut.
 */
#include "settings/settings_root.h"

#include <cstdio>

const char kDefaultSettingsRoot[] = "Software\\Orvane\\Cofferly for Windows 95/NT";
char SettingsRoot[kSettingsPathSize] = "Software\\Orvane\\Cofferly for Windows 95/NT";

int SetSettingsRoot(const char* root) {
    // Formatting into a copy first leaves the current root intact when the new one is too long.
    char copy[kSettingsPathSize];
    int length = snprintf(copy, sizeof copy, "%s", root);
    if (length < 0 || length >= static_cast<int>(sizeof copy))
        return 0;
    snprintf(SettingsRoot, sizeof SettingsRoot, "%s", copy);
    return 1;
}

int SettingsKeyPath(char* buffer, const char* relative) {
    int length = snprintf(buffer, kSettingsPathSize, "%s\\%s", SettingsRoot, relative);
    return length >= 0 && length < static_cast<int>(kSettingsPathSize);
}
