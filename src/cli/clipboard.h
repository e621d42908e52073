// The desktop clipboard: on Linux through the tools that own it, xclip
// under X, wl-copy and wl-paste under Wayland, the text down a pipe and
// never in an argument; on Windows the clipboard itself, as CF_UNICODETEXT.
#pragma once
#include "cli/secret_memory.h"

#include <string>

// False with a message when neither tool can be run or the copy failed.
bool CopyToClipboard(const SecretString& text, std::string& error);
// The clipboard still holds exactly this text.
bool ClipboardHolds(const SecretString& text);
// Empties the clipboard; false when that failed.
bool ClearClipboard();
