// The store's work memory as plain fresh blocks, for tests and fuzzing.
#pragma once
#include "document/store/document_store.h"

#include <memory>

class FreshWorkMemory : public WorkMemory {
  public:
    unsigned char* Take(WorkUse use, size_t size) override {
        areas_[static_cast<int>(use)].reset(new unsigned char[size]);
        return areas_[static_cast<int>(use)].get();
    }
    void Release(WorkUse use) override { areas_[static_cast<int>(use)].reset(); }

  private:
    std::unique_ptr<unsigned char[]> areas_[static_cast<int>(WorkUse::Count)];
};
