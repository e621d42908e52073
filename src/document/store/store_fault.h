// A failure of the document store, named by the program's message number and
// the arguments the message takes, for the caller to show once the read or
// write has ended. Every message starts with one or two texts and may go on
// with up to two numbers.
#pragma once
#include "document/store/record_codec.h"

#include <cstdint>
#include <string>

struct StoreFault {
    unsigned message = 0; // 0: no failure
    std::string text;     // the first %s: the path, mostly
    std::string text2;    // a second %s, when the message has one
    uint64_t number = 0;
    uint64_t number2 = 0;
    // A text the write could not keep: its record and field.
    RecordProblem problem;

    explicit operator bool() const { return message != 0; }
};

StoreFault Fault(unsigned message, std::string text, uint64_t number = 0, uint64_t number2 = 0);
StoreFault FaultWithTexts(unsigned message, std::string text, std::string text2,
                          uint64_t number = 0);
