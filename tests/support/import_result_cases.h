// The sources whose import, exported again as JSON, is kept beside the
// samples in imported/<name>.txt: the native companion writes and checks
// the results, and the Windows companion under Wine must give the same.
#pragma once
#include <string>
#include <vector>

struct ImportResultCase {
    std::string name;
    std::string source;  // under the samples folder
    std::string keyFile; // under the samples folder; empty: none
    std::vector<std::string> options;
    std::vector<std::string> passwords; // the source's first, then the document's
};

inline std::vector<ImportResultCase> ImportResultCases() {
    std::vector<ImportResultCase> cases;
    for (const char* layout :
         {"1password", "bitwarden", "chrome", "firefox", "keepass1", "keepassxc", "lastpass"})
        cases.push_back({layout,
                         std::string(layout) + ".csv",
                         "",
                         {"--protection", "classic", "--replace-unmappable", "--skip-refused"},
                         {"pass"}});
    cases.push_back({"bitwarden-json", "bitwarden.json", "", {}, {"pass"}});
    cases.push_back({"pwsafe-text", "pwsafe.txt", "", {}, {"pass"}});
    // Protected documents, so that every script comes through as it was.
    struct Kdbx {
        const char* name;
        const char* keyFile;
        const char* password;
    };
    for (const Kdbx& kdbx :
         {Kdbx{"argon2d", nullptr, "moving in"}, Kdbx{"argon2id", nullptr, "moving in"},
          Kdbx{"aes-kdf", nullptr, "moving in"}, Kdbx{"chacha20", nullptr, "moving in"},
          Kdbx{"kdbx31", nullptr, "moving in"}, Kdbx{"keyfile", "v2.key", "moving in"},
          Kdbx{"keyfile-only", "hex.key", ""}, Kdbx{"v1-key", "v1.key", "moving in"},
          Kdbx{"raw-key", "raw.key", "moving in"}, Kdbx{"other-key", "other.key", "moving in"}}) {
        cases.push_back({std::string("kdbx-") + kdbx.name,
                         std::string("kdbx/") + kdbx.name + ".kdbx",
                         kdbx.keyFile ? std::string("kdbx/") + kdbx.keyFile : "",
                         {},
                         {kdbx.password, "pass"}});
    }
    return cases;
}
