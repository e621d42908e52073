// In-memory dialog templates in global memory blocks of their own.
#pragma once
#include "ui/dialog_template.h"
#include "win/handles.h"

// The box template with one to three buttons in a block of 2048 bytes. When
// the memory cannot be had, says so in the platform's stock box (the
// program's own boxes need this template) and returns an empty block.
TemplateBlock DialogTmp(int buttons);

// Any other template, in a block of 4098 bytes. When the block cannot be had
// (or the template does not fit), reports kMsgNoMemory and returns an empty
// block.
TemplateBlock BuildDialogTemplate(const DialogHeader& header, const DialogItem* items,
                                  size_t count);
