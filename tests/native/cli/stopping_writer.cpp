// The companion's write stopped by a signal at a chosen step:
//   stopping_writer PATH PASSWORD STEP SIGNAL
// (tests/support/stopping_writer.h names the steps; 9 is SIGKILL.)
#include "cli/companion_files.h"
#include "document/store/platform/posix_file_operations.h"
#include "support/stopping_writer.h"

#include <csignal>
#include <cstdlib>

namespace {

int endingSignal = SIGKILL;

void End() {
    raise(endingSignal);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    endingSignal = atoi(argv[4]);
    RemoveTemporaryOnSignals();
    StoppingFiles<PosixFileOperations> files(WriterStopNamed(argv[3]), StopsBackup(argv[3]), End);
    SecretWorkMemory memory;
    return WriteOneMore(files, memory, argv[1], argv[2]);
}
