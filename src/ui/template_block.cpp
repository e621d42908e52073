/*
 * Allocates a zero-filled global block, has a template written into it and hands the block to the
 * caller, who owns it from then on. Callers must test for an empty block.
 */
#include "ui/template_block.h"

#include "ui/message_boxes.h"
#include "ui/message_table.h"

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
    // Failed allocation and failed writing share one path; Release does nothing on an empty block
    // and otherwise discards the partly written template.
    if (!block || !WriteDialogTemplate(block.Bytes(), block.Size(), header, items, count)) {
        block.Release();
        NoticeBox(kMsgNoMemory, "Dialog Template", int(kTemplateBlock));
    }
    return block;
}
