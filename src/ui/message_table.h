// The built-in message texts for the numbers 60000 to 60111. Some rows name
// activities the program does not have; they keep their numbers all the same.
#pragma once

enum : unsigned { kFirstTableMessage = 60000, kMessageTableRows = 112 };

// Row i holds the text of message kFirstTableMessage + i.
extern const char* const MessageTable[kMessageTableRows];

// The row's text for a number in the table's range, nullptr for any other.
const char* MessageTableText(unsigned number);
