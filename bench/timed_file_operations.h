// The program's own file operations with each call timed, for putting the
// save's cost down to the calls it makes: every call goes on to the real
// operations, and its time is added to its name's total.
#pragma once
#include "document/store/file_operations.h"

#include "milliseconds.h"

#include <map>
#include <string>

// Wraps another FileOperations and measures how long its calls take. Most overrides hand Timed a
// name and a lambda that makes the matching call on real_; Timed runs it, adds the elapsed
// milliseconds and one call to that name's entry in totals_, and returns the result unchanged.
// Totals then shows the sums, and Reset empties them between measurements. totals_ is changed
// without a lock, so calls on one object must not overlap across threads.
class TimedFileOperations : public FileOperations {
  public:
    // Only a reference is kept, so the wrapped object must outlive this one.
    explicit TimedFileOperations(FileOperations& real) : real_(real) {}

    // The zero defaults matter: totals_[name] creates a missing entry, and the first call adds to
    // it.
    struct Total {
        double milliseconds = 0;
        unsigned calls = 0;
    };
    // This is the live map, not a snapshot: later calls change it, and Reset invalidates iterators
    // into it.
    const std::map<std::string, Total>& Totals() const { return totals_; }
    void Reset() { totals_.clear(); }

  private:
    // The result is held in a variable while the time is added, so the call must return a value.
    // Two "Read" calls of 2 ms and 3 ms leave 5 ms and 2 calls under "Read".
    template <typename Call> auto Timed(const char* name, Call call) {
        const double start = Now();
        auto result = call();
        // Looked up only after the call has returned, so a Reset made during the call cannot leave
        // this reference dangling. A name that was never called has no entry.
        Total& total = totals_[name];
        total.milliseconds += Now() - start;
        ++total.calls;
        return result;
    }

  public:
    // Const methods cannot use Timed, which changes totals_, so they go straight through and do
    // not appear in the totals.
    uint32_t LastError() const override { return real_.LastError(); }
    uint32_t Code(StandardError error) const override { return real_.Code(error); }
    bool Examine(const std::string& path, FileStatus& status) override {
        return Timed("Examine", [&] { return real_.Examine(path, status); });
    }
    bool Identify(Handle file, FileStatus& status) override {
        return Timed("Identify", [&] { return real_.Identify(file, status); });
    }
    Handle Open(const std::string& path, OpenMode mode) override {
        return Timed("Open", [&] { return real_.Open(path, mode); });
    }
    bool Read(Handle file, void* into, uint32_t size, uint32_t& got) override {
        // Capturing by reference lets real_ fill the caller's got; the lambda has finished before
        // Timed returns.
        return Timed("Read", [&] { return real_.Read(file, into, size, got); });
    }
    bool Write(Handle file, const void* from, uint32_t size, uint32_t& put) override {
        return Timed("Write", [&] { return real_.Write(file, from, size, put); });
    }
    bool Seek(Handle file, uint64_t offset) override {
        return Timed("Seek", [&] { return real_.Seek(file, offset); });
    }
    bool SetEnd(Handle file) override {
        return Timed("SetEnd", [&] { return real_.SetEnd(file); });
    }
    bool Flush(Handle file) override {
        return Timed("Flush", [&] { return real_.Flush(file); });
    }
    bool Close(Handle file) override {
        return Timed("Close", [&] { return real_.Close(file); });
    }
    Handle CreateTemporary(const std::string& folder, TemporaryKind kind,
                           std::string& path) override {
        return Timed("CreateTemporary", [&] { return real_.CreateTemporary(folder, kind, path); });
    }
    bool Replace(const std::string& temporary, const std::string& target) override {
        return Timed("Replace", [&] { return real_.Replace(temporary, target); });
    }
    void KeepStatus(Handle temporary, const std::string& target, const FileStatus& was) override {
        // The comma expression yields true after the void call, because Timed cannot store a void
        // result.
        Timed("KeepStatus", [&] { return (real_.KeepStatus(temporary, target, was), true); });
    }
    void RestoreStatus(const std::string& target, const FileStatus& was) override {
        Timed("RestoreStatus", [&] { return (real_.RestoreStatus(target, was), true); });
    }
    bool Copy(const std::string& from, const std::string& to) override {
        return Timed("Copy", [&] { return real_.Copy(from, to); });
    }
    bool Remove(const std::string& path) override {
        return Timed("Remove", [&] { return real_.Remove(path); });
    }
    std::string FinalPath(const std::string& path) override {
        return Timed("FinalPath", [&] { return real_.FinalPath(path); });
    }
    void ListTemporaries(const std::string& folder,
                         void (*each)(const std::string& path, void* context),
                         void* context) override {
        // Callbacks that run before real_ returns count towards this total; operations they make
        // through this object are also counted under their own names.
        Timed("ListTemporaries",
              [&] { return (real_.ListTemporaries(folder, each, context), true); });
    }
    bool RemoveIfWriterGone(const std::string& path) override {
        return Timed("RemoveIfWriterGone", [&] { return real_.RemoveIfWriterGone(path); });
    }
    Handle CreateLockFile(const std::string& path) override {
        return Timed("CreateLockFile", [&] { return real_.CreateLockFile(path); });
    }
    Handle OpenLockFile(const std::string& path) override {
        return Timed("OpenLockFile", [&] { return real_.OpenLockFile(path); });
    }
    bool MarkLive(Handle file) override {
        return Timed("MarkLive", [&] { return real_.MarkLive(file); });
    }
    bool SameFile(Handle file, const std::string& path) override {
        return Timed("SameFile", [&] { return real_.SameFile(file, path); });
    }
    std::string WriterName() override {
        return Timed("WriterName", [&] { return real_.WriterName(); });
    }
    void Pause(uint32_t milliseconds) override {
        // Time spent waiting inside the call is counted too, under its own name.
        Timed("Pause", [&] { return (real_.Pause(milliseconds), true); });
    }
    const char* Separators() const override { return real_.Separators(); }

  private:
    FileOperations& real_;
    std::map<std::string, Total> totals_;
};
