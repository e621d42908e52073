// A companion waiting at a prompt holds a document's passwords in the
// clear: a core dump of it would write them to disk.
#pragma once

// No core file and no ptrace attach by other processes of the same user;
// false when the system refused either.
bool KeepSecretsOutOfCoreDumps();
