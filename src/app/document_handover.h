// A second start of the program. By default it only brings the running
// window forward and ends; with OpenInRunningWindow it hands its document
// over (WM_COPYDATA, the path alone), and the running instance opens it as
// File, Open would.
#pragma once
#include <windows.h>

struct AccountDocument;
class DocumentKey;
struct SettingsRecord;

// Tells a handed document from any other WM_COPYDATA.
constexpr ULONG_PTR kHandedDocumentData = 0x43465944; // "CFYD"

// In the second start, before anything else is set up. True when another
// instance runs: it has been brought forward and, with handOver, given the
// document of commandLine; this start then ends. A start without a
// document, or one the running instance did not take, beeps as before.
bool HandOverToRunningInstance(const char* commandLine, bool handOver);

// WM_COPYDATA in the running instance. Returns TRUE when the path was taken:
// the option is on, the data is a complete path of a document name's
// length, and the window is free (no dialog open, not locked). The sender
// is let go before the document is opened, which asks its own questions.
LRESULT OpenHandedDocument(HWND window, const COPYDATASTRUCT* data, AccountDocument& document,
                           DocumentKey& key, SettingsRecord& settings);
