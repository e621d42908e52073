// The window's write ended by TerminateProcess at a chosen step:
//   wine_stopping_writer PATH PASSWORD STEP
// (tests/support/stopping_writer.h names the steps). Ended by a stop, the
// process exits with 77.
#include "cli/companion_files.h"
#include "document/store/platform/win32_file_operations.h"
#include "support/stopping_writer.h"

#include <windows.h>

namespace {

void End() {
    TerminateProcess(GetCurrentProcess(), 77);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    StoppingFiles<Win32FileOperations> files(WriterStopNamed(argv[3]), StopsBackup(argv[3]), End);
    SecretWorkMemory memory;
    return WriteOneMore(files, memory, argv[1], argv[2]);
}
