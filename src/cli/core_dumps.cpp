#include "cli/core_dumps.h"

#ifndef _WIN32
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

bool KeepSecretsOutOfCoreDumps() {
#ifdef _WIN32
    // Windows writes no core file of its own; Wine's crash dialog is the
    // user's to allow.
    return true;
#else
    const rlimit none = {0, 0};
    const bool limited = setrlimit(RLIMIT_CORE, &none) == 0;
    return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && limited;
#endif
}
