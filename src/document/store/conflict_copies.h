// The copies a sync tool leaves beside a document that two devices changed
// while apart, told by the names each tool gives them.
#pragma once
#include <string>
#include <vector>

enum class SyncTool { Syncthing, Nextcloud, Dropbox, OneDrive };

struct ConflictCopy {
    std::string name; // as found in the folder
    SyncTool tool;
};

// Of the file names of one folder, those that are conflict copies of the
// document named `document` (a file name, no folder). OneDrive's copies end
// in the name of the computer that made them, which must be given to tell
// them from documents named alike. Names compare without case, as the
// systems that make them do.
std::vector<ConflictCopy> FindConflictCopies(const std::string& document,
                                             const std::vector<std::string>& folder,
                                             const std::string& computerName);

// The name a merged copy is given, so that nothing is deleted and it is not
// offered again.
std::string MergedCopyName(const std::string& copy);
