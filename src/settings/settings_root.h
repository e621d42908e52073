// Where the settings live: the root key below the current user's registry
// root, and the full key paths built from it.
#pragma once

enum : unsigned { kSettingsPathSize = 256 }; // 255 characters and the terminator

extern const char kDefaultSettingsRoot[];
// The root in use; start-up sets it once, tests give each test its own.
extern char SettingsRoot[kSettingsPathSize];

// Returns 0 and leaves the root alone when root does not fit.
int SetSettingsRoot(const char* root);

// Writes "root\relative" into buffer (kSettingsPathSize bytes). Returns 0 when
// the path does not fit: a cut path would name some other key, so callers
// must not touch the registry with it.
int SettingsKeyPath(char* buffer, const char* relative);
