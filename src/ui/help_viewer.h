// Which viewer shows a help topic, and the address of a topic in the HTML
// guide that stands in where Windows has no WinHelp viewer.
#pragma once
#include <string>

// The "HelpViewer" setting.
enum HelpViewerSetting : unsigned {
    kHelpViewerAutomatic = 0,
    kHelpViewerWinHelp = 1,
    kHelpViewerGuide = 2,
};

// Automatic (and any unknown value) means WinHelp where its viewer exists:
// under Wine, and on Windows before Vista (6.0), after which Windows ships
// only a stub of it.
bool UseWinHelp(unsigned setting, bool underWine, unsigned windowsMajorVersion);

// The anchor the guide gives a context number.
std::string GuideAnchor(unsigned context);

// The guide's file: address, at the context's anchor (context 0: its start).
// The path is a Windows one; everything but letters, digits and "-._~/:"
// is percent-encoded byte by byte.
std::string GuideAddress(const std::string& guidePath, unsigned context);
