#include "document/store/file_operations.h"

#include <cstdio>

bool IsTemporaryName(const std::string& name) {
    if (name.size() != 16 || (name.compare(0, 4, "~cfy") != 0 && name.compare(0, 4, "~cfx") != 0) ||
        name.compare(12, 4, ".tmp") != 0)
        return false;
    for (size_t i = 4; i < 12; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    return true;
}

bool IsExportTemporaryName(const std::string& name) {
    return IsTemporaryName(name) && name[3] == 'x';
}

std::string TemporaryName(TemporaryKind kind, uint32_t tag) {
    char name[17];
    snprintf(name, sizeof name, kind == TemporaryKind::Export ? "~cfx%08x.tmp" : "~cfy%08x.tmp",
             static_cast<unsigned>(tag));
    return name;
}

std::string FileOperations::FolderOf(const std::string& path) const {
    const size_t end = path.find_last_of(Separators());
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string FileOperations::FileNameOf(const std::string& path) const {
    const size_t end = path.find_last_of(Separators());
    return end == std::string::npos ? path : path.substr(end + 1);
}
