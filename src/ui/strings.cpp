/*
 * Fetches texts by number and formats them. GetString tries the built-in table first and the
 * string resources second; FormatString uses it to get the format, then expands the arguments into
 * the caller's larger buffer.
 */
#include "ui/strings.h"

#include <windows.h>

#include "ui/message_boxes.h"
#include "ui/message_table.h"
#include "win/app_values.h"
#include "win/text_ops.h"

// LoadStringA is told one character less than the buffer holds, so at most
// 254 characters arrive.
enum : int { kLoadStringSize = 255 };

int GetString(char* buffer, unsigned number) {
    if (const char* row = MessageTableText(number))
        return int(BoundedCopy(buffer, kStringBufferSize, row));
    int length = LoadStringA(App.instance, number, buffer, kLoadStringSize);
    if (length >= 1)
        return length;
    // The error code is read before anything else can overwrite it.
    int code = int(GetLastError());
    buffer[0] = '\0';
    NoticeBoxText("GetString(LoadString): Cannot load string resource (ID:%u)\r\rCode %d", number,
                  code);
    return 0;
}

int FormatString(char* buffer, unsigned number, ...) {
    char format[kStringBufferSize];
    // GetString has already reported a missing resource; the buffer is emptied so that callers can
    // still read it.
    if (!GetString(format, number)) {
        buffer[0] = '\0';
        return 0;
    }
    va_list arguments;
    va_start(arguments, number);
    BoundedFormatV(buffer, kFormatBufferSize, format, arguments);
    va_end(arguments);
    return 1;
}
