/*
 * Decides from the length and the last byte whether received data can serve as a C string.
 */
#include "settings/stored_values.h"

int FinishReceivedText(char* buffer, unsigned size, unsigned received) {
    if (size == 0 || received > size)
        return 0;
    if (received == 0) {
        buffer[0] = '\0';
        return 1;
    }
    if (buffer[received - 1] == '\0')
        return 1;
    if (received == size)
        return 0;
    // With size 8, 7 unterminated bytes get their terminator at index 7; 8 were refused above.
    buffer[received] = '\0';
    return 1;
}
