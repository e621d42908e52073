// The open document and the layout of a classic document file. The header
// is the same in memory and on disk; the records hold UTF-8 in memory and
// their classic form on disk, converted by the store.
#pragma once
#include "document/store/file_identity.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t kDocumentSignature = 0x0ABCDEF0u; // F0 DE BC 0A on disk
constexpr uint16_t kCurrentMajorVersion = 3;
constexpr uint16_t kCurrentMinorVersion = 5;
constexpr uint32_t MaxRecords = 1024;
constexpr size_t kFileNameSize = 256;

// A record of a classic file (and of a protected file of version 4.0):
// texts in the document's code page.
struct ClassicAccountRecord {
    char AccountName[48];
    char LoginName[48];
    char Password[48];
    char WebSite[128];
    char Comments[752];
};

// Room for a field in memory: its protected width, or its classic width in
// a code page whose every byte takes up to three bytes of UTF-8.
constexpr size_t MemoryFieldWidth(size_t classicWidth, size_t protectedWidth) {
    return 3 * (classicWidth - 1) + 1 > protectedWidth ? 3 * (classicWidth - 1) + 1
                                                       : protectedWidth;
}

// One account in memory: UTF-8 texts, each ended by a zero.
struct AccountRecord {
    char AccountName[MemoryFieldWidth(48, 128)];
    char LoginName[MemoryFieldWidth(48, 128)];
    char Password[MemoryFieldWidth(48, 256)];
    char WebSite[MemoryFieldWidth(128, 512)];
    char Comments[MemoryFieldWidth(752, 1024)];
};

// Versions 1, 2 and 3.0 to 3.4 hold these, without a web site.
struct LegacyAccountRecord {
    char AccountName[36];
    char Password[36];
    char Comments[404];
    char LoginName[36];
};

struct DocumentHeader {
    uint32_t Signature;
    uint16_t MajorVersion;
    uint16_t MinorVersion;
    uint32_t PasswordDigest;
    uint32_t RecordCount;
    char ProductText[120];
    char NoticeText[120];
};

// The document's SortOrder: how the records were last sorted, if at all.
enum SortOrderNumber : int32_t {
    kSortNone = 0,
    kSortByAccountName = 1,
    kSortByLoginName = 2,
    kSortByPassword = 3,
};

struct AccountDocument {
    char FileName[kFileNameSize];
    int32_t Loaded;
    int32_t Modified;
    int32_t ReadOnly;
    int32_t AutoSave;
    DocumentHeader Header;
    int32_t SelectedIndex;
    uint32_t RecordCount;
    uint32_t HideTime;
    int32_t SortOrder; // a SortOrderNumber
    AccountRecord Records[MaxRecords];
    // The file as last read or written, and its path, to see another
    // writer's change before a save overwrites it.
    FileIdentity DiskIdentity;
    char DiskPath[kFileNameSize];
    // The Security page's option, followed like AutoSave: new passwords make
    // protected documents, and a classic one is written protected when saved.
    int32_t StrongProtection;
    // The code page of a classic document's texts on disk: 1252, or the one
    // an older release wrote it in, which its next classic write keeps.
    uint32_t TextCodePage;
};

static_assert(sizeof(ClassicAccountRecord) == 1024);
static_assert(offsetof(ClassicAccountRecord, LoginName) == 48);
static_assert(offsetof(ClassicAccountRecord, Password) == 96);
static_assert(offsetof(ClassicAccountRecord, WebSite) == 144);
static_assert(offsetof(ClassicAccountRecord, Comments) == 272);
static_assert(sizeof(LegacyAccountRecord) == 512);
static_assert(offsetof(LegacyAccountRecord, Password) == 36);
static_assert(offsetof(LegacyAccountRecord, Comments) == 72);
static_assert(offsetof(LegacyAccountRecord, LoginName) == 476);
static_assert(sizeof(DocumentHeader) == 256);
static_assert(offsetof(DocumentHeader, MajorVersion) == 4);
static_assert(offsetof(DocumentHeader, MinorVersion) == 6);
static_assert(offsetof(DocumentHeader, PasswordDigest) == 8);
static_assert(offsetof(DocumentHeader, RecordCount) == 12);
static_assert(offsetof(DocumentHeader, ProductText) == 16);
static_assert(offsetof(DocumentHeader, NoticeText) == 136);
