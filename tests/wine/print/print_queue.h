// The private CUPS queues that tools/print-queue.sh starts for this suite,
// and the PDF files they write, read back with poppler's tools on the host.
#pragma once
#include <initializer_list>
#include <string>

struct PrintedFile {
    int pages = 0;     // 0 when no job came
    std::string title; // pdfinfo's Title
    std::string text;  // pdftotext -layout, soft hyphens read as "-"
};

class PrintQueue {
  public:
    // From COFFERLY_PRINT_QUEUE and COFFERLY_PRINT_TOOL; unavailable when the
    // suite runs without its fixture.
    PrintQueue();
    bool Available() const { return !folder_.empty(); }

    // Removes an earlier job's file (name "job" or "other"), so that the next
    // read sees only what is printed from now on.
    void Clear(const std::string& name = "job") const;
    // Waits up to seconds for the queue to finish a job into the file and
    // reads it back; Pages 0 when nothing came.
    PrintedFile Read(const std::string& name = "job", int seconds = 15) const;

  private:
    std::string folder_; // host path
    std::string tool_;   // host path of the script
};

// Lines of text that contain every piece, in order.
bool HasLineWith(const std::string& text, const std::initializer_list<std::string>& pieces);
