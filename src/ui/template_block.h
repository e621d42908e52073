// Movable global memory holding an in-memory dialog template: zero-filled,
// locked while it lives, unlocked and freed when its owner goes out of scope,
// so that a template lives exactly as long as the dialog run from it.
#pragma once
#include <windows.h>

#include "ui/dialog_template.h"

class TemplateBlock {
  public:
    TemplateBlock() = default;
    ~TemplateBlock() { Release(); }
    TemplateBlock(TemplateBlock&& other) noexcept : bytes_(other.bytes_), size_(other.size_) {
        other.bytes_ = nullptr;
        other.size_ = 0;
    }
    TemplateBlock& operator=(TemplateBlock&& other) noexcept;
    TemplateBlock(const TemplateBlock&) = delete;
    TemplateBlock& operator=(const TemplateBlock&) = delete;

    // A zero-filled, locked block; empty when the memory cannot be had.
    static TemplateBlock Allocate(size_t size);

    explicit operator bool() const { return bytes_ != nullptr; }
    unsigned char* Bytes() const { return bytes_; }
    size_t Size() const { return size_; }
    const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_); }
    // Unlocks and frees the block now (the handle is found from the address).
    void Release();

  private:
    unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
};

// The box template with one to three buttons in a block of 2048 bytes. When
// the memory cannot be had, says so in the platform's stock box (the
// program's own boxes need this template) and returns an empty block.
TemplateBlock DialogTmp(int buttons);

// Any other template, in a block of 4098 bytes. When the block cannot be had
// (or the template does not fit), reports message 60008 and returns an empty
// block.
TemplateBlock BuildDialogTemplate(const DialogHeader& header, const DialogItem* items,
                                  size_t count);
