/*
 * Walks the header or footer text once, appending either the plain character or the text its macro
 * stands for. Each step just picks a pointer and a length; the single AppendWhole at the end of
 * the loop does the writing, and the first piece that does not fit ends the expansion.
 */
#include "print/header_macros.h"

#include "print/date_time_text.h"
#include "print/text_builder.h"
#include "win/file_paths.h"
#include "win/text_ops.h"

#include <cstring>
#include <string>

size_t ExpandMacros(char* output, size_t outputSize, const char* text, const char* fileName,
                    int pageNumber, const std::tm& now, const RegionalSettings& settings) {
    if (!text)
        text = "";
    if (!fileName)
        fileName = "";
    TextBuilder line(output, outputSize);
    char piece[kExpandedLineSize];
    // Declared outside the loop's switch because replacement points into it until AppendWhole has
    // run.
    std::string name;
    for (const char* at = text; *at; ++at) {
        const char* replacement = piece;
        size_t length;
        if (*at != '$') {
            replacement = at;
            length = 1;
        } else {
            char letter = *++at;
            // Leaving here keeps the loop's own step from moving past the terminator.
            if (letter == '\0')
                break;
            switch (letter) {
            case 'F':
                replacement = fileName;
                length = std::strlen(fileName);
                break;
            case 'f':
                name = PathFileName(fileName);
                replacement = name.c_str();
                length = name.size();
                break;
            case 'P':
            case 'p': length = BoundedFormat(piece, sizeof piece, "%d", pageNumber); break;
            case 'D': length = DateText(true, now, settings, piece, sizeof piece); break;
            case 'd': length = DateText(false, now, settings, piece, sizeof piece); break;
            case 'T':
            case 't': length = TimeText(now, settings, piece, sizeof piece); break;
            default: replacement = at; length = 1;
            }
        }
        if (!line.AppendWhole(replacement, length))
            break;
    }
    return line.Length();
}
