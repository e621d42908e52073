#include "ui/message_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The texts as the program's message list states them, in number order.
const struct {
    // Full message number, not an index: row i has to hold 60000 + i, so a new message belongs at
    // the end and a removed one cannot simply leave a hole.
    unsigned number;
    // Format string as the table stores it, with its % placeholders unfilled and \r for line
    // breaks. Order and type of the placeholders are part of what is compared, since a caller's
    // arguments have to match them: 60031 takes a string, an unsigned and an int. Where a text
    // spans two literals the compiler joins them with nothing between, so the space at the break
    // has to stand inside one of the halves, as in "allowed for " before "this document."
    const char* text;
} kExpectedRows[] = {
    {60000, "Ready ..."},
    {60001, "(CreateFontIndirect): Cannot create %s %d pt. font\r\rCode %d"},
    {60002, "\rError detected loading application accelerator keys\r\rCode %d"},
    {60003, "\rError detected creating %s window class\r\rCode %d"},
    {60004, "\rError detected opening the %s window\r\rCode %d"},
    {60005, "\rError detected creating child window (ID:%d)\r\rCode %d"},
    {60006, "\rError detected scheduling a Windows background timer\r\rCode %d"},
    {60007, "\rError detected creating client child window\r\rCode %d"},
    {60008, "\rCannot allocate memory for %s\r\rSize: %d bytes requested"},
    {60009, "%s(GetDC): Error detected reading screen device context\r\rCode %d"},
    {60010, "%s(LoadBitmap): Error detected loading specified picture (ID:%u)\r\rCode %d"},
    {60011, "%s(CreateCompatibleDC): Error detected creating compatible device context\r\rCode %d"},
    {60012, "%s(SelectObject): Error detected selecting picture resource (ID:%u)\r\rCode %d"},
    {60013, "%s(GetObject): Error detected loading bitmap object data (ID:%u)\r\rCode %d"},
    {60014, "%s(LoadIcon): Error detected loading icon resource (ID:%u)\r\rCode %d"},
    {60015, "%s(DrawIcon): Error detected drawing icon resource (ID:%u)\r\rCode %d"},
    {60016, "%s(SetMapMode): Error detected setting DC mapping mode\r\rCode %d"},
    {60017, "%s(FindResource): Error detected finding %s resource (ID:%u)\r\rCode %d"},
    {60018, "%s(LoadResource): Error detected loading %s resource (ID:%u)\r\rCode %d"},
    {60019, "%s(LockResource): Error detected locking %s resource (ID:%u)\r\rCode %d"},
    {60020, "File I/O Error"},
    {60021, "File: %s\r\rFile not found."},
    {60022, "File: %s\r\rThis disk file is too large to load\r\rSize: %u Bytes"},
    {60023, "File: %s\r\rThis disk file is write-protected on the drive\rNo editing is allowed for "
            "this document."},
    {60024, "File: %s\r\rThis disk file is write protected on the drive\rWould you like to open it "
            "as Read-Only?"},
    {60025, "File: %s\r\rError detected reading disk file information\r\rCode %d"},
    {60026, "File: %s\r\rError detected creating this disk file\r\rCode %d"},
    {60027, "File: %s\r\rError detected opening this disk file\r\rCode %d"},
    {60028, "File: %s\r\rError detected opening this source file\r\rCode %d"},
    {60029, "File: %s\r\rError detected opening this destination file\r\rCode %d"},
    {60030, "File: %s\r\rError detected rewinding this disk file\r\rCode %d"},
    {60031, "File: %s\r\rError detected seeking location %u in this file\r\rCode %d"},
    {60032, "File: %s\r\rError detected reading header from this disk file\r\rCode %d"},
    {60033, "File: %s\r\rError detected reading data from this disk file\r\rCode %d"},
    {60034, "File: %s\r\rError detected reading record %u from this disk file\r\rCode %d"},
    {60035, "File: %s\r\rError detected reading from the source file\r\rCode %d"},
    {60036, "File: %s\r\rError detected writing header signature to this disk file\r\rCode %d"},
    {60037, "File: %s\r\rError detected writing data to this disk file\r\rCode %d"},
    {60038, "File: %s\r\rError detected writing record %u to this disk file\r\rCode %d"},
    {60039, "File: %s\r\rError detected writing to the destination file\r\rCode %d"},
    {60040, "File: %s\r\rError detected flushing buffers for this disk file\r\rCode %d"},
    {60041, "File: %s\r\rError detected setting EOF mark %u on this file\r\rCode %d"},
    {60042, "File: %s\r\rError detected closing this disk file\r\rCode %d"},
    {60043,
     "File: %s\r\rInvalid file header signature detected. This\rdocument was not created by %s"},
    {60044, "Path: %s\r\rError detected creating this file directory\r\rCode %d"},
    {60045,
     "\rCannot open the MS Windows Clipboard.\rAnother application may be using it.\r\rCode %d"},
    {60046,
     "\rError detected creating a temporary device\rcontext for Clipboard operations\r\rCode %d"},
    {60047, "\rError detected creating a temporary\rbitmap for Clipboard operations\r\rCode %d"},
    {60048,
     "\rError detected creating a temporary memory\rbuffer for Clipboard operations\r\rCode %d"},
    {60049,
     "\rError detected accessing memory pointer\rneeded for Clipboard operations\r\rCode %d"},
    {60050, "\rError detected while copying bitmap to the Clipboard\r\rCode %d"},
    {60051, "\rError detected while copying text to the Clipboard\r\rCode %d"},
    {60052, "\rError detected accessing the Clipboard data\r\rCode %d"},
    {60053, "\r\r\tThe Clipboard is empty"},
    {60054, "\rError detected copying bitmap from the Clipboard\r\rCode %d"},
    {60055, "\rError detected copying text from the Clipboard\r\rCode %d"},
    {60056, "\rThe Clipboard does not contain a suitable bitmap"},
    {60057, "\rThe Clipboard does not contain any text"},
    {60058, "File: %s\r\rError detected creating %s fonts for printing\r\rCode %d"},
    {60059, "File: %s\r\rError detected starting the printer job\r\rCode %d"},
    {60060, "File: %s\r\rError detected opening page %d for printing\r\rCode %d"},
    {60061, "File: %s\r\rError detected closing page %d after printing\r\rCode %d"},
    {60062, "File: %s\r\rError detected closing the printer job\r\rCode %d"},
    {60063, "%s - %s"},
    {60064, "%05d: %s"},
    {60065, "- Page %d -"},
    {60066, "Options saved"},
    {60067, "%s created"},
    {60068, "%s opened"},
    {60069, "%s opened for viewing"},
    {60070, "%s closed"},
    {60071, "Writing %s"},
    {60072, "%s saved"},
    {60073, "Reading %s"},
    {60074, "Saved as %s"},
    {60075, "%s changes discarded"},
    {60076, "%s set for viewing"},
    {60077, "%s set for editing"},
    {60078, "%s loading canceled"},
    {60079, "%s saving canceled"},
    {60080, "Printing %s"},
    {60081, "Printing page %d"},
    {60082, "%s printed"},
    {60083, "%s printing canceled"},
    {60084, "Find '%s'"},
    {60085, "Replace '%s' with '%s'"},
    {60086, "Replacing '%s' with '%s' ..."},
    {60087, "Replaced '%s' with '%s' %d time%s"},
    {60088, "Cannot find '%s'"},
    {60089, "Found '%s'"},
    {60090, "Replaced '%s' with '%s'"},
    {60091, "File: %s\r\rError detected reading file size\rCode %d"},
    {60092, "File: %s\r\rThis file does not contain any data"},
    {60093, "File: %s\r\rError detected reading %s data from disk\rCode %d"},
    {60094, "File: %s\r\rError detected writing %s data to disk\rCode %d"},
    {60095, "Run: %s\rCmd: %s\r\rError detected launching this application\rCode %d"},
    {60096, "OFF"},
    {60097, "ON"},
    {60098, "File: %s\rName: %s\r\rError detected renaming this disk file\rCode %d"},
    {60099, "File: %s\r\rError detected deleting this disk file\rCode %d"},
    {60100,
     "Cmd: %s\r\rPlease specify the complete drive, path\rand file name on the command line"},
    {60101, "Module: %s\r\rError detected loading this DLL library Module\rCode %d"},
    {60102, "File: %s\r\rThis document has been modified by another application\rWould you like to "
            "reload it now?"},
    {60103, "File: %s\r\rInvalid document access password.\r\rFile Access Denied!"},
    {60104, "Help Topic ID: %u\r\rTopic not found in help file.\rCode: %d"},
    {60105, "Reading record: %u"},
    {60106, "Writing record: %u"},
    {60107, "File: %s\r\rThis file cannot be found on the disk\rIt will be removed from the Recent "
            "Files menu."},
    {60108, "Folder: %s\r\rThis folder cannot be found on the disk\rIt will be removed from the "
            "Recent Folders menu."},
    {60109, "Discard Changes"},
    {60110, "File: %s\r\rThis document has been edited.\rDo you want to discard these changes?"},
    {60111, " "},
};

} // namespace

TEST(kMessageTable, HoldsEveryRowInNumberOrder) {
    ASSERT_EQ(sizeof kExpectedRows / sizeof kExpectedRows[0], size_t(kMessageTableRows));
    size_t longest = 0;
    for (unsigned i = 0; i < kMessageTableRows; ++i) {
        SCOPED_TRACE(kExpectedRows[i].number);
        ASSERT_EQ(kExpectedRows[i].number, kFirstTableMessage + i);
        EXPECT_STREQ(kMessageTable[i], kExpectedRows[i].text);
        EXPECT_EQ(MessageTableText(kExpectedRows[i].number), kMessageTable[i]);
        longest = std::max(longest, std::strlen(kMessageTable[i]));
    }
    EXPECT_EQ(longest, 100u);
}

TEST(kMessageTable, NumbersOutsideTheRangeAreNotRows) {
    for (unsigned number : {0u, 5u, 1000u, 59999u, 60112u, 65535u, 0xFFFFFFFFu})
        EXPECT_EQ(MessageTableText(number), nullptr) << number;
}
