// Handles that give themselves back when their scope ends, so that every
// early return cleans up: device contexts, GDI objects, icons, registry keys,
// files and global memory blocks.
#pragma once
#include <windows.h>

#include <memory>
#include <type_traits>
#include <utility>

// BeginPaint and EndPaint around one WM_PAINT.
class PaintScope {
  public:
    explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    PAINTSTRUCT paint_;
    HDC dc_;
};

// GetDC and ReleaseDC; no window means the screen.
class WindowDC {
  public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

struct DeleteMemoryDC {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyOwnedIcon {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};

// A memory device context (CreateCompatibleDC).
using MemoryDC = std::unique_ptr<std::remove_pointer_t<HDC>, DeleteMemoryDC>;
// A pen, brush or bitmap deleted with DeleteObject.
template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, DeleteGdiObject>;
// An icon of its own (LoadImageA without LR_SHARED).
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, DestroyOwnedIcon>;

// An object selected into a device context until the scope ends; it must
// outlive the selection, so declare it first.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() {
        if (previous_)
            SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    explicit operator bool() const { return previous_ != nullptr; }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// An open registry key that closes itself.
class RegistryKey {
  public:
    RegistryKey() = default;
    // Takes over a key opened elsewhere; nullptr holds none.
    explicit RegistryKey(HKEY key) : key_(key) {}
    ~RegistryKey() { Close(); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens an existing key; returns false when it is missing or refused.
    bool Open(HKEY root, const char* path, REGSAM access) {
        Close();
        if (RegOpenKeyExA(root, path, 0, access, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
        return key_ != nullptr;
    }
    // Opens the key for writing, creating it and any missing parents.
    bool Create(HKEY root, const char* path) {
        Close();
        if (RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                            &key_, nullptr) != ERROR_SUCCESS)
            key_ = nullptr;
        return key_ != nullptr;
    }
    void Close() {
        if (key_)
            RegCloseKey(key_);
        key_ = nullptr;
    }
    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

// Stores text as REG_SZ with its terminator counted; name nullptr is the
// key's default value.
inline LONG SetTextValue(HKEY key, const char* name, const char* text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(lstrlenA(text) + 1));
}

// A file handle from CreateFileA.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (*this)
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now and reports whether the close succeeded.
    bool Close() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

// Overwrites memory that held a secret; the compiler may not drop it.
inline void WipeMemory(void* bytes, size_t size) {
    if (bytes && size)
        SecureZeroMemory(bytes, size);
}

// A zero-filled movable global block, locked while it lives, unlocked and
// freed when its owner goes out of scope. A block that held secrets is
// wiped before it is freed.
class GlobalBlock {
  public:
    enum class Contents { Plain, Secret };
    GlobalBlock() = default;
    ~GlobalBlock() { Release(); }
    GlobalBlock(GlobalBlock&& other) noexcept { *this = std::move(other); }
    GlobalBlock& operator=(GlobalBlock&& other) noexcept;
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    // Empty when the memory cannot be had (or size is 0).
    static GlobalBlock Allocate(size_t size, Contents contents = Contents::Plain);

    explicit operator bool() const { return bytes_ != nullptr; }
    unsigned char* Bytes() const { return bytes_; }
    size_t Size() const { return size_; }
    const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_); }
    // Unlocks and frees the block now (the handle is found from the address).
    void Release();

  private:
    unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
    bool secret_ = false;
};

// A dialog template lives in one such block exactly as long as its dialog.
using TemplateBlock = GlobalBlock;
