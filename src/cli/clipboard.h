// The desktop clipboard through the tools that own it: xclip under X,
// wl-copy and wl-paste under Wayland. The text goes down a pipe, never in
// an argument.
#pragma once
#include "cli/secret_memory.h"

#include <string>

// False with a message when neither tool can be run or the copy failed.
bool CopyToClipboard(const SecretString& text, std::string& error);
// The clipboard still holds exactly this text.
bool ClipboardHolds(const SecretString& text);
// Empties the clipboard; false when that failed.
bool ClearClipboard();
