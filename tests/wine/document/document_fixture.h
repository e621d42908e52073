// A temporary folder, a clean document and scripted answers for the boxes
// and the password prompt that reading and writing a document show.
#pragma once
#include "document/account_document.h"
#include "settings/app_settings.h"
#include "wine/support/dialog_driver.h"
#include "wine/support/settings_fixture.h"
#include "wine/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class DocumentFileTest : public testing::Test {
  protected:
    DocumentFileTest();

    // The document's fileName set to name inside the folder; returns the path.
    std::string UseFile(const std::string& name);
    // Fills the document with count sample records under the password.
    void Fill(uint32_t count, const char* password = "pass");
    // Writes the document, answering nothing.
    bool Write();
    // Reads the document, typing the password into the prompt.
    bool Read(const char* password = "pass");

    // The next error box: its text is kept in *text, OK pressed.
    void ExpectError(std::string* text);
    // The next question: its text is kept in *text, answered Yes or No.
    void ExpectQuestion(bool yes, std::string* text = nullptr);
    void ExpectPassword(const char* password);

    OwnSettingsRoot settingsRoot_; // reads and writes note protected documents
    TempFolder folder_;
    AppSettings settings_ = {};
    DialogDriver driver_;
};

AccountRecord SampleRecord(uint32_t i);

// The bytes of a document file as another release would have written them.
std::string FileImage(uint16_t major, uint16_t minor, const char* password,
                      const std::vector<std::string>& records);
// A legacy record: account name, password, comments, login name.
std::string LegacyRecord(const char* name, const char* password, const char* comments,
                         const char* login);
// A record as a classic file holds it (code page 1252).
std::string CurrentRecord(const AccountRecord& record);
// The records of a classic file's bytes, deciphered and read as the store
// reads them.
std::vector<AccountRecord> ClassicFileRecords(const std::string& bytes, uint32_t digest);
// Every field's text alike.
bool SameTexts(const AccountRecord* a, const AccountRecord* b, size_t count);
