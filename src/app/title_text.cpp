/*
 * Turns a document's path into its title name: with extension "cfy", C:\data\Home.cfy becomes
 * Home, and Home.txt stays whole.
 */
#include "app/title_text.h"

#include "win/file_paths.h"
#include "win/text_ops.h"

std::string DocumentTitleName(const std::string& fileName, const char* extension) {
    std::string name = PathFileName(fileName);
    std::string search = std::string(".") + (extension ? extension : "   ");
    int at = FindSubString(name.c_str(), search.c_str());
    if (at != kNoMatch)
        name.erase(static_cast<size_t>(at));
    return name;
}
