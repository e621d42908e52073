#include "ui/template_block.h"

#include "ui/message_boxes.h"

TemplateBlock& TemplateBlock::operator=(TemplateBlock&& other) noexcept {
    if (this != &other) {
        Release();
        bytes_ = other.bytes_;
        size_ = other.size_;
        other.bytes_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

TemplateBlock TemplateBlock::Allocate(size_t size) {
    TemplateBlock block;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!handle)
        return block;
    block.bytes_ = static_cast<unsigned char*>(GlobalLock(handle));
    if (!block.bytes_) {
        GlobalFree(handle);
        return block;
    }
    block.size_ = size;
    return block;
}

void TemplateBlock::Release() {
    if (!bytes_)
        return;
    HGLOBAL handle = GlobalHandle(bytes_);
    GlobalUnlock(handle);
    GlobalFree(handle);
    bytes_ = nullptr;
    size_ = 0;
}

TemplateBlock DialogTmp(int buttons) {
    TemplateBlock block = TemplateBlock::Allocate(kBoxTemplateBlock);
    if (!block) {
        MessageBoxA(nullptr, "Cannot allocate memory for dialog box template", "Error",
                    MB_OK | MB_ICONERROR);
        return block;
    }
    WriteBoxTemplate(block.Bytes(), block.Size(), buttons);
    return block;
}

TemplateBlock BuildDialogTemplate(const DialogHeader& header, const DialogItem* items,
                                  size_t count) {
    TemplateBlock block = TemplateBlock::Allocate(kTemplateBlock);
    if (!block || !WriteDialogTemplate(block.Bytes(), block.Size(), header, items, count)) {
        block.Release();
        NoticeBox(60008, "Dialog Template", int(kTemplateBlock));
    }
    return block;
}
