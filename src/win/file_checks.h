// File questions answered by a directory search, as the document code asks them.
#pragma once

bool FileExists(const char* path);   // a directory search finds an entry
bool FileWritable(const char* path); // found and not marked read-only
