// Times reading a full 1024-account document into a real main window, the
// refill of its account list included, the refill on its own, and each of
// the three sort commands with its list rebuild:
//
//   read_document_bench [RUNS]
//
// The document is written once with the program's own writer; every read
// then goes through the same path as opening a file after the password
// prompt. Messages are pumped between reads, outside the timing, so that
// each read meets a list that has been drawn as the user would see it.
#include "accounts/account_list.h"
#include "app/startup.h"
#include "document/account_document.h"
#include "document/cipher.h"
#include "document/document_file.h"
#include "settings/settings_io.h"
#include "ui/message_boxes.h"
#include "win/app_values.h"

#include "milliseconds.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Empties the thread's queue and returns without waiting. WM_QUIT gets no special treatment here,
// so it would not stop the loop.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Zero-padded numbers make the text order of names and logins the same as the number order. The
// comments are filled to all but their last byte, which is left alone and has to be zero already
// to end the text.
void FillAccounts(AccountDocument& document) {
    document.RecordCount = MaxRecords;
    for (uint32_t i = 0; i < MaxRecords; ++i) {
        AccountRecord& r = document.Records[i];
        snprintf(r.AccountName, sizeof r.AccountName, "Account %04u at an example shop", i);
        snprintf(r.LoginName, sizeof r.LoginName, "user.%04u@example.org", i);
        // The product wraps at 32 bits and scatters the passwords: account 0 gets pw-00000000-0000
        // and account 1 gets pw-9e3779b1-0001, so sorting by password gives another order than
        // sorting by name.
        snprintf(r.Password, sizeof r.Password, "pw-%08x-%04u", i * 2654435761u, i);
        snprintf(r.WebSite, sizeof r.WebSite, "https://www.example.org/accounts/%04u/login", i);
        std::memset(r.Comments, 'c', sizeof r.Comments - 1);
    }
}

struct Summary {
    double median;
    double p95;
    double max;
};

// Sorts its own copy, so the caller's values keep their order. There must be at least one value.
// With 200 of them the median is the mean of indexes 99 and 100, and p95 is index 190.
Summary Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values[n * 95 / 100], values.back()};
}

std::string TempDocumentPath() {
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(sizeof folder, folder);
    // When the buffer is too small, GetTempPathA returns the length it needs and the folder is
    // unusable, so the root of C: stands in. Both forms end in a backslash, so the name can be
    // appended directly.
    if (length == 0 || length >= sizeof folder)
        snprintf(folder, sizeof folder, "C:\\");
    return std::string(folder) + "cofferly read bench.cfy";
}

} // namespace

int main(int argc, char** argv) {
    // At least one run is forced, even for text that atoi turns into 0, because Summarise cannot
    // take an empty list.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    InitApplication(GetModuleHandleA(nullptr));
    if (!RegisterMainWindowClass())
        return 1;
    SetBeepSwitch(0);
    // Fixed settings rather than stored ones, put in place before CreateMainWindow receives them.
    std::memset(&LiveSettings, 0, sizeof LiveSettings);
    LiveSettings.MainWindow = {60, 40, 0, 0, 1};
    LiveSettings.TimeOut = 30;
    LiveSettings.RandomSize = 8;
    HWND window = CreateMainWindow(SW_SHOWNORMAL, LiveSettings);
    if (!window)
        return 1;
    PumpMessages();

    const std::string path = TempDocumentPath();
    // The same digest goes into the header that is written and into every read, which stands in
    // for typing the password.
    const uint32_t digest = PasswordDigest("bench password");
    snprintf(Document.FileName, sizeof Document.FileName, "%s", path.c_str());
    Document.Header.PasswordDigest = digest;
    FillAccounts(Document);
    if (!WriteDocument(window, Document)) {
        fprintf(stderr, "read_document_bench: cannot write %s\n", path.c_str());
        return 1;
    }

    std::vector<double> reads;
    std::vector<double> refills;
    for (int i = 0; i < runs; ++i) {
        double start = Now();
        int read = ReadDocumentWithDigest(window, Document, LiveSettings, digest);
        // The clock stops before the result is checked and before the messages are pumped.
        reads.push_back(Now() - start);
        if (!read || Document.RecordCount != MaxRecords) {
            fprintf(stderr, "read_document_bench: read %d failed\n", i);
            return 1;
        }
        PumpMessages();
    }
    // Works on the document left by the last read, so both series fill the list with the same
    // accounts.
    for (int i = 0; i < runs; ++i) {
        double start = Now();
        RefillAccountList(window, Document);
        refills.push_back(Now() - start);
        PumpMessages();
    }
    // Each sort starts from the table in reverse order, restored untimed.
    std::vector<AccountRecord> reversed(Document.Records, Document.Records + MaxRecords);
    std::reverse(reversed.begin(), reversed.end());
    std::vector<double> sorts[3];
    // SortAccounts takes orders 1 to 3, while the results and the labels below count from 0. The
    // copy inside the loop keeps later runs from starting with the result of the sort before.
    for (int order = 1; order <= 3; ++order) {
        for (int i = 0; i < runs; ++i) {
            std::copy(reversed.begin(), reversed.end(), Document.Records);
            double start = Now();
            SortAccounts(window, Document, order);
            sorts[order - 1].push_back(Now() - start);
            PumpMessages();
        }
    }
    Document.Modified = 0;
    // Must be asked before the window is destroyed; the exit status depends on it.
    const LRESULT entries = SendDlgItemMessageA(window, 5001, CB_GETCOUNT, 0, 0);

    Summary read = Summarise(reads);
    Summary refill = Summarise(refills);
    printf("1024-account document, %d runs each, list of %ld entries\n", runs,
           static_cast<long>(entries));
    printf("read with list refill: median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", read.median,
           read.p95, read.max);
    printf("list refill alone:     median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", refill.median,
           refill.p95, refill.max);
    // A difference of two medians from separate runs, not a timed step: 5.00 ms and 2.00 ms would
    // print 3.00 ms.
    printf("file, check, decipher: median %6.2f ms (difference)\n", read.median - refill.median);
    const char* const orders[] = {"account name", "login name", "password"};
    double worstSort = 0;
    for (int order = 0; order < 3; ++order) {
        Summary sort = Summarise(sorts[order]);
        printf("sort by %-12s:  median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", orders[order],
               sort.median, sort.p95, sort.max);
        worstSort = std::max(worstSort, sort.max);
    }
    printf("MEDIAN read %.3f\nMAX read %.3f\nMAX sort %.3f\n", read.median, read.max, worstSort);

    DestroyWindow(window);
    DeleteFileA(path.c_str());
    // Puts the prefix between folder and name: C:\cofferly read bench.cfy gives C:\Backup of
    // cofferly read bench.cfy. If no such file exists the delete merely fails, and its result is
    // ignored.
    std::string backup =
        path.substr(0, path.rfind('\\') + 1) + "Backup of " + path.substr(path.rfind('\\') + 1);
    DeleteFileA(backup.c_str());
    // Success needs one list entry more than there are accounts, 1025 for 1024.
    return entries == MaxRecords + 1 ? 0 : 1;
}
