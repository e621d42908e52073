#include "ui/help_viewer.h"

#include <cstdio>

bool UseWinHelp(unsigned setting, bool underWine, unsigned windowsMajorVersion) {
    switch (setting) {
    case kHelpViewerWinHelp: return true;
    case kHelpViewerGuide: return false;
    default: return underWine || windowsMajorVersion < 6;
    }
}

std::string GuideAnchor(unsigned context) {
    return "context-" + std::to_string(context);
}

namespace {

bool KeptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/' || c == ':';
}

} // namespace

std::string GuideAddress(const std::string& guidePath, unsigned context) {
    std::string address = "file:///";
    // Unsigned matters: a negative char would be sign-extended and print as FFFFFFE9 instead of
    // E9.
    for (unsigned char c : guidePath) {
        if (c == '\\')
            c = '/';
        if (KeptAsIs(c)) {
            address += static_cast<char>(c);
        } else {
            char escaped[4];
            snprintf(escaped, sizeof escaped, "%%%02X", c);
            address += escaped;
        }
    }
    // A '#' within the path was escaped above, so this one alone starts the anchor.
    if (context != 0)
        address += "#" + GuideAnchor(context);
    return address;
}
