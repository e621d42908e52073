// The bytes of a classic document file for the tests, built from a header
// and a record area with the program's own cipher, so that every suite
// makes its documents one way.
#pragma once
#include "document/account_document.h"

#include <cstddef>
#include <vector>

// The header as given, then `size` bytes of records enciphered under its
// PasswordDigest.
std::vector<unsigned char> EncipheredDocument(const DocumentHeader& header, const void* area,
                                              size_t size);
