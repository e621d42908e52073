// Looking for a secret in the process's own writable memory. The test keeps
// the secret scrambled, so that the search finds no copy of its own.
#pragma once
#include <string>

constexpr unsigned char kScramble = 0x5A;

// Each byte XOR kScramble; the same call unscrambles.
std::string Scramble(const std::string& text);
// A literal is scrambled straight from the program's read-only data: a
// std::string made of it first would leave the plain text in freed heap,
// where the search finds it (measured on 32-bit Wine).
std::string Scramble(const char* text);

// The places in committed writable memory that hold the unscrambled text,
// as 8-bit characters or, with wide set, as 16-bit ones.
int CountInWritableMemory(const std::string& scrambled, bool wide = false);
