// The built help files as Wine's winhlp32 shows them: the program's
// cofferly.hlp at every context number, its contents, its Index and a link;
// and a large generated file whose trees all have index pages.
//
// winhlp32 is another process: its main window (class MS_WINHELP) shows the
// topic in a RichEdit20A child (0x701); its Index is a dialog of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char kViewerClass[] = "MS_WINHELP";
const int kTopicText = 0x701;
const int kButtonBox = 0x700;
const int kIndexButton = 0x1F5;
const int kKeywordList = 0x151;

std::string BesideTests(const std::string& relative) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string tests(path, length);
    std::string joined = tests.substr(0, tests.rfind('\\') + 1) + relative;
    char full[MAX_PATH];
    GetFullPathNameA(joined.c_str(), sizeof full, full, nullptr);
    return full;
}

void Pump(unsigned ms) {
    DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

template <typename Check> bool WaitUntil(Check check, DWORD ms = 10000) {
    DWORD start = GetTickCount();
    while (!check()) {
        if (GetTickCount() - start > ms)
            return false;
        Pump(20);
    }
    return true;
}

// WM_GETTEXT crosses processes; GetWindowTextA reads only captions there.
std::string TextOf(HWND window) {
    std::vector<char> text(65536);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return "";
    return std::string(text.data(), copied);
}

HWND Viewer() {
    return FindWindowA(kViewerClass, nullptr);
}

// Until winhlp32 has handled what it was sent and waits for input again.
void WaitForViewerIdle() {
    DWORD id = 0;
    GetWindowThreadProcessId(Viewer(), &id);
    std::unique_ptr<void, decltype(&CloseHandle)> process(
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id), &CloseHandle);
    if (process)
        WaitForInputIdle(process.get(), 5000);
}

std::string TopicText() {
    HWND viewer = Viewer();
    return viewer ? TextOf(GetDlgItem(viewer, kTopicText)) : "";
}

// The first paragraph, which the help files make the topic's title.
std::string ShownTitle() {
    std::string text = TopicText();
    return text.substr(0, text.find('\r'));
}

class HelpViewerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        owner_ = CreateWindowA("STATIC", "help test owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite() {
        Quit();
        DestroyWindow(owner_);
    }

    // WinHelpA blocks on a modal box for a missing file: never call it then.
    void Open(const std::string& path) {
        path_ = path;
        ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    }
    static void Quit() {
        if (Viewer())
            WinHelpA(owner_, path_.c_str(), HELP_QUIT, 0);
        EXPECT_TRUE(WaitUntil([] { return Viewer() == nullptr; })) << "winhlp32 did not close";
    }

    void ExpectTopic(UINT command, ULONG_PTR data, const std::string& title) {
        EXPECT_TRUE(WinHelpA(owner_, path_.c_str(), command, data));
        EXPECT_TRUE(WaitUntil([&] {
            WaitForViewerIdle();
            return ShownTitle() == title;
        })) << "command "
            << command << " " << data << " shows \"" << ShownTitle() << "\"";
    }

    // Opens the Index dialog (captioned "Help topics: " and the file's
    // title) and reads its keywords.
    HWND OpenIndex(const std::string& caption, std::vector<std::string>* keywords) {
        HWND buttons = GetDlgItem(Viewer(), kButtonBox);
        PostMessageA(GetDlgItem(buttons, kIndexButton), BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        HWND list = nullptr;
        WaitUntil([&] {
            dialog = FindWindowA("#32770", caption.c_str());
            HWND page = dialog ? FindWindowExA(dialog, nullptr, "#32770", nullptr) : nullptr;
            list = page ? GetDlgItem(page, kKeywordList) : nullptr;
            return list && SendMessageA(list, LB_GETCOUNT, 0, 0) > 0;
        });
        if (!list)
            return nullptr;
        // The list is a Unicode window: across processes only the W message
        // gives the whole text.
        int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t wide[256] = L"";
            if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 256)
                SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
            char text[512] = "";
            WideCharToMultiByte(1252, 0, wide, -1, text, sizeof text, nullptr, nullptr);
            keywords->push_back(text);
        }
        return dialog;
    }

    void ChooseKeyword(HWND dialog, int entry) {
        HWND list = GetDlgItem(FindWindowExA(dialog, nullptr, "#32770", nullptr), kKeywordList);
        SendMessageA(list, LB_SETCURSEL, entry, 0);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }

    // A real click on the first occurrence of the text in the topic.
    bool ClickText(const std::string& wanted) {
        WaitForViewerIdle();
        HWND text = GetDlgItem(Viewer(), kTopicText);
        std::string shown;
        for (char c : TopicText())
            if (c != '\n') // a paragraph break is one character to the control
                shown += c;
        size_t at = shown.find(wanted);
        if (at == std::string::npos)
            return false;
        SetForegroundWindow(Viewer());
        // Two clicks on one spot within the double-click time are a double
        // click, which follows no link.
        static DWORD lastClick = GetTickCount() - GetDoubleClickTime();
        Pump(100);
        while (GetTickCount() - lastClick <= GetDoubleClickTime() + 100)
            Pump(20);
        lastClick = GetTickCount();
        LRESULT place = SendMessageA(text, EM_POSFROMCHAR, at + 1, 0);
        POINT point = {static_cast<short>(LOWORD(place)) + 2,
                       static_cast<short>(HIWORD(place)) + 5};
        ClientToScreen(text, &point);
        SetCursorPos(point.x, point.y);
        INPUT clicks[2] = {};
        clicks[0].type = clicks[1].type = INPUT_MOUSE;
        clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        return SendInput(2, clicks, sizeof(INPUT)) == 2;
    }

    // A synthetic click can be lost while the viewer is still settling
    // (seen in full test runs): try it again, a double-click time apart.
    bool FollowLink(const std::string& link, const std::string& title) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!ClickText(link))
                return false;
            if (WaitUntil([&] { return ShownTitle() == title; }, 3000))
                return true;
        }
        return false;
    }

    static HWND owner_;
    static std::string path_;
};

HWND HelpViewerTest::owner_ = nullptr;
std::string HelpViewerTest::path_;

class ProgramHelp : public HelpViewerTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(BesideTests("..\\cofferly.hlp"))); }
};

class LargeHelp : public HelpViewerTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(BesideTests("help-large.hlp"))); }
};

TEST_F(ProgramHelp, EveryContextNumberOfTheProgramShowsItsTopic) {
    const struct {
        ULONG_PTR context;
        const char* title;
    } topics[] = {
        {100, "Options: General page"},  {200, "Options: Explorer page"},
        {300, "The account editor"},     {800, "Options: Version page"},
        {900, "Options: Printing page"},
    };
    for (const auto& topic : topics)
        ExpectTopic(HELP_CONTEXT, topic.context, topic.title);
}

TEST_F(ProgramHelp, ContentsOpensTheContentsTopic) {
    ExpectTopic(HELP_CONTEXT, 100, "Options: General page");
    ExpectTopic(HELP_FINDER, 0, "Contents");
}

TEST_F(ProgramHelp, ALinkJumpsToItsTopic) {
    ExpectTopic(HELP_CONTEXT, 300, "The account editor");
    ExpectTopic(HELP_FINDER, 0, "Contents");
    EXPECT_TRUE(FollowLink("Working with accounts", "Working with accounts")) << ShownTitle();
}

TEST_F(ProgramHelp, TheIndexListsTheKeywordsAndJumpsToTheirTopics) {
    ExpectTopic(HELP_FINDER, 0, "Contents");
    std::vector<std::string> keywords;
    HWND dialog = OpenIndex("Help topics: Cofferly Help", &keywords);
    ASSERT_TRUE(dialog) << "no Index dialog";
    int wanted = -1;
    for (size_t i = 0; i < keywords.size(); ++i)
        if (keywords[i] == "random password")
            wanted = static_cast<int>(i);
    ASSERT_GE(wanted, 0) << keywords.size() << " keywords, not the account editor's";
    ChooseKeyword(dialog, wanted);
    EXPECT_TRUE(WaitUntil([] { return ShownTitle() == "The account editor"; })) << ShownTitle();
}

TEST_F(LargeHelp, ContextNumbersReachTopicsInEveryBlock) {
    for (ULONG_PTR n : {1ul, 2ul, 150ul, 299ul, 300ul})
        ExpectTopic(HELP_CONTEXT, 1000 + n, "Topic number " + std::to_string(n));
}

TEST_F(LargeHelp, LinksFollowTheContextTreeAcrossItsLeaves) {
    ExpectTopic(HELP_CONTEXT, 1300, "Topic number 300");
    EXPECT_TRUE(FollowLink("the next topic", "Topic number 1")) << ShownTitle();
    ExpectTopic(HELP_CONTEXT, 1123, "Topic number 123");
    EXPECT_TRUE(FollowLink("the next topic", "Topic number 124")) << ShownTitle();
}

TEST_F(LargeHelp, TheIndexWalksEveryKeywordLeaf) {
    ExpectTopic(HELP_FINDER, 0, "Contents");
    std::vector<std::string> keywords;
    HWND dialog = OpenIndex("Help topics: Large Test Help", &keywords);
    ASSERT_TRUE(dialog) << "no Index dialog";
    ASSERT_EQ(keywords.size(), 600u);
    EXPECT_EQ(keywords.front(), "keyword 1 alpha");
    EXPECT_EQ(keywords.back(), "Keyword 99 beta");
    int last = static_cast<int>(keywords.size()) - 1;
    ChooseKeyword(dialog, last);
    EXPECT_TRUE(WaitUntil([] { return ShownTitle() == "Topic number 99"; })) << ShownTitle();
}

} // namespace
