// The system's XmlLite, which every Windows since Vista ships and Wine
// implements. It is loaded by its full path in the system folder when a
// database is first read, so no DLL beside the program can stand in for it.
#include "cli/importers/xml_reader.h"

#include "document/store/text_encoding.h"

#include <windows.h>
#include <objidl.h>
#include <xmllite.h>

#include <cstring>
#include <memory>

namespace {

// Once the DLL is freed, the function pointers taken from it are dead, so a Library has to outlive
// both them and the reader they make.
struct LibraryDeleter {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Library = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryDeleter>;

// Gives back the one reference that a creating function handed over. A unique_ptr does not call
// its deleter on null, so a failed creation needs no special case.
template <class T> struct ComDeleter {
    void operator()(T* object) const { object->Release(); }
};
template <class T> using Com = std::unique_ptr<T, ComDeleter<T>>;

// The bytes to parse, lent without a copy. It lives on the caller's stack
// and outlives the reader, so the count only has to be kept honest.
class LentStream final : public ISequentialStream {
  public:
    explicit LentStream(std::string_view text) : text_(text) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_ISequentialStream) {
            *object = static_cast<ISequentialStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count starts at 1 for the stack object itself, and reaching zero deletes nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    HRESULT STDMETHODCALLTYPE Read(void* out, ULONG size, ULONG* read) override {
        // at_ never passes the text's size, so the subtraction cannot wrap, and at the end n is 0.
        // Of 10 bytes asked for 8 at a time, the first call gives 8 with S_OK and the second 2
        // with S_FALSE, the interface's sign for fewer bytes than requested.
        const size_t n = std::min<size_t>(size, text_.size() - at_);
        memcpy(out, text_.data() + at_, n);
        at_ += n;
        if (read)
            *read = static_cast<ULONG>(n);
        return n < size ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override {
        return STG_E_ACCESSDENIED;
    }

  private:
    std::string_view text_;
    size_t at_ = 0;
    ULONG references_ = 1;
};

// XmlLite's own buffers hold the database's texts too: each is wiped
// before it is given back. A block keeps its size in front of it.
class WipingMalloc final : public IMalloc {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IMalloc) {
            *object = static_cast<IMalloc*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    void* STDMETHODCALLTYPE Alloc(SIZE_T size) override {
        // Close to SIZE_MAX the sum below would wrap round to a tiny block.
        if (size > SIZE_MAX - kFront)
            return nullptr;
        auto* block = static_cast<unsigned char*>(AllocateSecret(size + kFront));
        if (!block)
            return nullptr;
        // Records the size the caller asked for, without the front part. The address handed out
        // lies kFront bytes in, and Free and GetSize step back by the same distance.
        memcpy(block, &size, sizeof size);
        return block + kFront;
    }
    void* STDMETHODCALLTYPE Realloc(void* old, SIZE_T size) override {
        if (!old)
            return Alloc(size);
        if (!size)
            return Free(old), nullptr;
        // The data moves to a new block every time, so that the old bytes go through Free and are
        // wiped. If the allocation fails, the old block stays valid and unchanged, as a caller of
        // Realloc expects. The copy takes the smaller size: shrinking 100 bytes to 40 copies 40.
        void* block = Alloc(size);
        if (block) {
            memcpy(block, old, std::min<SIZE_T>(size, GetSize(old)));
            Free(old);
        }
        return block;
    }
    void STDMETHODCALLTYPE Free(void* block) override {
        // FreeSecret gets the block's real start and the full length that was allocated, front
        // part included. The size is read from the block before it is released.
        if (block)
            FreeSecret(static_cast<unsigned char*>(block) - kFront, GetSize(block) + kFront);
    }
    SIZE_T STDMETHODCALLTYPE GetSize(void* block) override {
        SIZE_T size;
        memcpy(&size, static_cast<unsigned char*>(block) - kFront, sizeof size);
        return size;
    }
    // In IMalloc's terms -1 means that it cannot tell whether the block is its own.
    int STDMETHODCALLTYPE DidAlloc(void*) override { return -1; }
    void STDMETHODCALLTYPE HeapMinimize() override {}

  private:
    // Has to hold a SIZE_T and stay a multiple of the alignment callers need; a smaller value such
    // as 8 could hand out misaligned addresses.
    static constexpr size_t kFront = 16; // the size, and the alignment kept
    ULONG references_ = 1;
};

bool AppendUtf8(const WCHAR* text, UINT length, SecretString& out) {
    // WideCharToMultiByte fails on a length of zero, while an empty text is valid here.
    if (!length)
        return true;
    // The first call measures and the second writes straight into the tail of out, so no other
    // buffer holds the text. WC_ERR_INVALID_CHARS makes a lone surrogate an error; without it a
    // replacement character would slip in silently.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text,
                                         static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(size));
    return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(length),
                               &out[at], size, nullptr, nullptr) == size;
}

using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);
using CreateInput = HRESULT(WINAPI*)(IUnknown*, IMalloc*, LPCWSTR, BOOL, LPCWSTR,
                                     IXmlReaderInput**);

Library LoadXmlLite() {
    char path[MAX_PATH + 16];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    // When the buffer is too small, the function returns the size it needs, so a length of
    // MAX_PATH or more means that path was not filled.
    if (!length || length >= MAX_PATH)
        return nullptr;
    // The name and its null take 13 bytes, within the 16 that path has beyond MAX_PATH.
    strncpy(path + length, "\\xmllite.dll", sizeof path - length);
    path[sizeof path - 1] = 0;
    return Library(LoadLibraryA(path));
}

// Wine's XmlLite keeps only the low 16 bits of a character reference past
// U+FFFF; such a text is refused rather than read wrong. (KeePass and
// KeePassXC write those characters as they are, not as references.)
bool WideCharacterReference(std::string_view text) {
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        const bool hex = at + 2 < text.size() && (text[at + 2] == 'x');
        unsigned long value = 0;
        // Adding hex skips the "x". The loop stops as soon as the value passes 0xFFFF, so a long
        // run of digits cannot overflow it. "&#128512;" runs through 1, 12, 128, 1285 and 12851 to
        // 128512 and is reported; "&#233;" stops at the semicolon with 233, and the search goes
        // on.
        for (size_t i = at + 2 + hex; i < text.size() && value <= 0xFFFF; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9'          ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        }
        if (value > 0xFFFF)
            return true;
    }
    return false;
}

std::string Failure(HRESULT result, IXmlReader* reader) {
    char text[64];
    UINT line = 0;
    if (reader)
        reader->GetLineNumber(&line);
    snprintf(text, sizeof text, "XmlLite error 0x%08lx, line %u",
             static_cast<unsigned long>(result), line);
    return text;
}

} // namespace

// Pulls nodes from XmlLite and passes them on as Start, End and Text calls, after two checks on
// the raw text that the parser would not make itself. The views given to events point into buffers
// reused for the next node, so a handler must copy what it wants to keep. damage is written only
// when the result is Damaged.
XmlEnd ReadXml(std::string_view text, XmlEvents& events, std::string& damage) {
    // XmlLite takes malformed UTF-8 without a word; expat does not.
    if (!IsWellFormedUtf8(text.data(), text.size()))
        return damage = "not well-formed UTF-8", XmlEnd::Damaged;
    if (WideCharacterReference(text))
        return damage = "a character reference past U+FFFF, which this system's XmlLite misreads",
               XmlEnd::Damaged;
    const Library library = LoadXmlLite();
    const auto createReader = library ? reinterpret_cast<CreateReader>(reinterpret_cast<void*>(
                                            GetProcAddress(library.get(), "CreateXmlReader")))
                                      : nullptr;
    const auto createInput =
        library ? reinterpret_cast<CreateInput>(reinterpret_cast<void*>(
                      GetProcAddress(library.get(), "CreateXmlReaderInputWithEncodingName")))
                : nullptr;
    if (!createReader || !createInput)
        return damage = "the system's XmlLite cannot be loaded", XmlEnd::Damaged;

    // Declared before the reader, which holds them to its end.
    LentStream stream(text);
    WipingMalloc memory;
    IXmlReader* made = nullptr;
    HRESULT result = createReader(__uuidof(IXmlReader), reinterpret_cast<void**>(&made), &memory);
    // Takes ownership before the result is tested, so each return below releases the reader.
    Com<IXmlReader> reader(made);
    if (FAILED(result) || !reader)
        return damage = Failure(result, nullptr), XmlEnd::Damaged;
    IXmlReaderInput* input = nullptr;
    // UTF-8 whatever the declaration says, as a KeePass database is.
    result = createInput(&stream, &memory, L"utf-8", FALSE, nullptr, &input);
    // Declared after the reader and so released before it; the reader holds its own reference to
    // the input from SetInput on.
    Com<IUnknown> owned(input);
    if (FAILED(result) ||
        FAILED(result =
                   reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
        FAILED(result = reader->SetInput(input)))
        return damage = Failure(result, nullptr), XmlEnd::Damaged;

    std::vector<XmlAttribute> attributes;
    SecretString name, value;
    // The number of elements open at the moment, needed only to tell white space outside the root
    // from white space inside it.
    size_t depth = 0;
    XmlNodeType type;
    // Read gives S_OK for each node, S_FALSE at the end of the text and a failure code for
    // anything it cannot parse. The last result therefore decides, after the loop, how the reading
    // ended.
    while ((result = reader->Read(&type)) == S_OK) {
        const WCHAR* wide = nullptr;
        UINT length = 0;
        bool going = true;
        switch (type) {
        case XmlNodeType_Element: {
            name.clear();
            if (FAILED(reader->GetQualifiedName(&wide, &length)) || !AppendUtf8(wide, length, name))
                return damage = "an element's name is not UTF-16", XmlEnd::Damaged;
            attributes.clear();
            // With no attribute, or none left, the move returns S_FALSE and the walk ends.
            for (HRESULT at = reader->MoveToFirstAttribute(); at == S_OK;
                 at = reader->MoveToNextAttribute()) {
                XmlAttribute attribute;
                SecretString attributeName;
                if (FAILED(reader->GetQualifiedName(&wide, &length)) ||
                    !AppendUtf8(wide, length, attributeName) ||
                    FAILED(reader->GetValue(&wide, &length)) ||
                    !AppendUtf8(wide, length, attribute.value))
                    return damage = "an attribute is not UTF-16", XmlEnd::Damaged;
                attribute.name.assign(attributeName.data(), attributeName.size());
                attributes.push_back(std::move(attribute));
            }
            // The walk leaves the reader on an attribute; it has to be back on the element before
            // IsEmptyElement is asked.
            reader->MoveToElement();
            // An empty element has no end node of its own.
            const bool empty = reader->IsEmptyElement();
            ++depth;
            going = events.Start(name, attributes);
            // The handler gets the missing End here, so that Start and End stay paired: "<a/>"
            // looks to it just like "<a></a>". If Start has already asked to stop, End is not
            // called.
            if (going && empty) {
                --depth;
                going = events.End();
            }
            break;
        }
        case XmlNodeType_EndElement:
            --depth;
            going = events.End();
            break;
        case XmlNodeType_Whitespace:
            if (!depth) // between the declaration and the root, not data
                break;
            // Within an element white space is content and is passed on like other text.
            [[fallthrough]];
        case XmlNodeType_Text:
        case XmlNodeType_CDATA:
            value.clear();
            if (FAILED(reader->GetValue(&wide, &length)) || !AppendUtf8(wide, length, value))
                return damage = "a text is not UTF-16", XmlEnd::Damaged;
            going = events.Text(value);
            break;
        case XmlNodeType_DocumentType: return XmlEnd::DocumentType;
        default: break; // the declaration, comments, processing instructions
        }
        if (!going)
            return XmlEnd::Stopped;
    }
    // With document types prohibited, Read fails with this code on meeting one. It has to be
    // picked out before the general test, which would report it as damage.
    if (result == static_cast<HRESULT>(WC_E_DTDPROHIBITED))
        return XmlEnd::DocumentType;
    // The reader still stands where parsing failed, so the message can name the line.
    if (FAILED(result))
        return damage = Failure(result, reader.get()), XmlEnd::Damaged;
    return XmlEnd::Done;
}
