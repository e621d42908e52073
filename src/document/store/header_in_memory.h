// How a document's header looks in memory. A protected document has no
// header of the classic layout on disk; in memory it gets one, so that both
// kinds look alike to the window and the companion: its signature and
// version, the digest of its password and its record count, nothing else.
#pragma once
#include "document/account_document.h"

#include <cstdint>

DocumentHeader ProtectedHeaderInMemory(uint16_t minorVersion, uint32_t digest, uint32_t count);

// The header a classic write builds on: the one held, whose bytes past its
// texts are kept, but nothing of a protected document's.
DocumentHeader ClassicHeaderBase(const DocumentHeader& held);
