// How raw registry data becomes a setting, apart from the registry itself.
#pragma once

// A flag is stored and read as exactly 0 or 1.
inline int StoredFlag(long value) {
    return value != 0;
}

// Finishes a text that the registry copied into buffer (size bytes, of which
// received were filled). Another program may have stored it without its
// terminator; it gets one when there is room. Returns 0 when the text does
// not fit, so that the caller falls back to its default.
int FinishReceivedText(char* buffer, unsigned size, unsigned received);
