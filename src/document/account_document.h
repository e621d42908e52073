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
constexpr uint32_t kMaxRecords = 1024;
constexpr size_t kFileNameSize = 256;

// A record of a classic file (and of a protected file of version 4.0):
// texts in the document's code page.
struct ClassicAccountRecord {
    char accountName[48];
    char loginName[48];
    char password[48];
    char webSite[128];
    char comments[752];
};

// Room for a field in memory: its protected width, or its classic width in
// a code page whose every byte takes up to three bytes of UTF-8.
constexpr size_t MemoryFieldWidth(size_t classicWidth, size_t protectedWidth) {
    return 3 * (classicWidth - 1) + 1 > protectedWidth ? 3 * (classicWidth - 1) + 1
                                                       : protectedWidth;
}

// One account in memory: UTF-8 texts, each ended by a zero.
struct AccountRecord {
    char accountName[MemoryFieldWidth(48, 128)];
    char loginName[MemoryFieldWidth(48, 128)];
    char password[MemoryFieldWidth(48, 256)];
    char webSite[MemoryFieldWidth(128, 512)];
    char comments[MemoryFieldWidth(752, 1024)];
};

// Versions 1, 2 and 3.0 to 3.4 hold these, without a web site.
struct LegacyAccountRecord {
    char accountName[36];
    char password[36];
    char comments[404];
    char loginName[36];
};

struct DocumentHeader {
    uint32_t signature;
    uint16_t majorVersion;
    uint16_t minorVersion;
    uint32_t passwordDigest;
    uint32_t recordCount;
    char productText[120];
    char noticeText[120];
};

// The document's SortOrder: how the records were last sorted, if at all.
enum SortOrderNumber : int32_t {
    kSortNone = 0,
    kSortByAccountName = 1,
    kSortByLoginName = 2,
    kSortByPassword = 3,
};

struct AccountDocument {
    char fileName[kFileNameSize];
    int32_t loaded;
    int32_t modified;
    int32_t readOnly;
    int32_t autoSave;
    DocumentHeader header;
    int32_t selectedIndex;
    uint32_t recordCount;
    uint32_t hideTime;
    int32_t sortOrder; // a SortOrderNumber
    AccountRecord records[kMaxRecords];
    // The file as last read or written, and its path, to see another
    // writer's change before a save overwrites it.
    FileIdentity diskIdentity;
    char diskPath[kFileNameSize];
    // The folder of diskPath has been cleared of stopped writers'
    // temporaries since the file was read or a write of it failed, so a
    // save does not look again.
    int32_t temporariesCleared;
    // The Security page's option, followed like AutoSave: new passwords make
    // protected documents, and a classic one is written protected when saved.
    int32_t strongProtection;
    // The code page of a classic document's texts on disk: 1252, or the one
    // an older release wrote it in, which its next classic write keeps.
    uint32_t textCodePage;
};

static_assert(sizeof(ClassicAccountRecord) == 1024);
static_assert(offsetof(ClassicAccountRecord, loginName) == 48);
static_assert(offsetof(ClassicAccountRecord, password) == 96);
static_assert(offsetof(ClassicAccountRecord, webSite) == 144);
static_assert(offsetof(ClassicAccountRecord, comments) == 272);
static_assert(sizeof(LegacyAccountRecord) == 512);
static_assert(offsetof(LegacyAccountRecord, password) == 36);
static_assert(offsetof(LegacyAccountRecord, comments) == 72);
static_assert(offsetof(LegacyAccountRecord, loginName) == 476);
static_assert(sizeof(DocumentHeader) == 256);
static_assert(offsetof(DocumentHeader, majorVersion) == 4);
static_assert(offsetof(DocumentHeader, minorVersion) == 6);
static_assert(offsetof(DocumentHeader, passwordDigest) == 8);
static_assert(offsetof(DocumentHeader, recordCount) == 12);
static_assert(offsetof(DocumentHeader, productText) == 16);
static_assert(offsetof(DocumentHeader, noticeText) == 136);
