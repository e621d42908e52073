// Document file calls that fail at a chosen step and byte, for the tests
// that prove every failed save leaves the document as it was.
#pragma once
#include "document/document_file_calls.h"

#include <cstdint>

enum class Step { None, Write, CreateTemporary, Flush, ReadShort, ReadDifferent, Replace, Backup };

struct Fault {
    Step step = Step::None;
    uint64_t atByte = 0; // Write: the bytes that reach the disk before it fills
    uint64_t written = 0;
};

// The fault the failing calls act on; Step::None lets every call through.
extern Fault fault;
extern const DocumentFileCalls kFailingCalls;

// Boxes answered without showing them (Yes to a question, OK otherwise);
// the message numbers they carried, in order. Texts given as such (number 0)
// are left out.
#include <windows.h>

#include <string>
#include <vector>

struct BoxShown;
extern std::vector<unsigned> answeredMessages;
INT_PTR AnswerEveryBox(const BoxShown& box);

// Whether a temporary file of the write was left in the folder.
bool TemporaryFileLeft(const std::string& folderPattern);
