#include "tests/shellext/Library.h"

#include <algorithm>
#include <atomic>

namespace {

struct TFixture : TSandbox, TLibrary {};

int FreeTlsSlots()
{
    std::vector<DWORD> slots;
    for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES; slot = TlsAlloc())
        slots.push_back(slot);
    std::ranges::for_each(slots, TlsFree);
    return static_cast<int>(slots.size());
}

// Wine keeps no count of handles, so the values that one can have are tried.
int KernelHandles()
{
    int count = 0;
    DWORD flags = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4)
        count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags);
    return count;
}

int GdiObjects()
{
    // Without its upper half, a handle stands for whichever object has that place in the table.
    int count = 0;
    for (ULONG_PTR place = 1; place < 0x10000; ++place)
        count += GetObjectType(reinterpret_cast<HGDIOBJ>(place)) != 0;
    return count;
}

std::size_t HeapInUse()
{
    constexpr std::size_t Overhead = 16; // So that even a block of one byte weighs something.
    std::size_t bytes = 0;
    _HEAPINFO block{};
    while (_heapwalk(&block) == _HEAPOK)
        bytes += block._useflag == _USEDENTRY ? block._size + Overhead : 0;
    return bytes;
}

// Once a size has been asked for some 2,000 times, Wine 10 sets a group of such blocks aside for
// good, which the walk counts as in use even while it is empty. This gets that over with.
void SettleHeap()
{
    for (std::size_t size = 8; size <= 2048; size += 8) {
        for (int i = 0; i < 3000; ++i) {
            void* volatile block = std::malloc(size);
            std::free(block);
        }
    }
}

// What a dialog's thread costs without the library: Wine 10 keeps a font for each thread that has
// given the focus to an edit control.
int GdiObjectsLostByAThread()
{
    const int before = GdiObjects();
    const auto run = [](void*) -> DWORD {
        const TOwned<HWND, DestroyWindow> edit(
            CreateWindowA(WC_EDITA, "", WS_VISIBLE, 0, 0, 99, 99, 0, 0, 0, 0));
        SetFocus(edit.get());
        return 0;
    };
    const TKernelHandle thread(CreateThread(nullptr, 0, run, nullptr, 0, nullptr));
    WaitUntil("the thread", [&] { return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; });
    return GdiObjects() - before;
}

// What a right click that picks nothing does to a handler.
void ShowMenu(const TLibrary& Library, const TWidePaths& Paths)
{
    const auto handler = Library.Handler(Paths);
    const TOwned<HMENU, DestroyMenu> menu(CreatePopupMenu());
    const TMemoryDC context(CreateCompatibleDC(nullptr));
    MEASUREITEMSTRUCT size{};
    char help[64];
    Expect(handler->QueryContextMenu(menu.get(), 0, 1, 9, CMF_EXPLORE) == 1 &&
               handler->HandleMenuMsg(WM_MEASUREITEM, 0, LPARAM(&size)) == S_OK &&
               DrawItem(handler.Get(), context.get(), ODS_SELECTED) == S_OK &&
               handler->GetCommandString(0, GCS_HELPTEXTA, nullptr, help, sizeof help) == S_OK,
           "showing the menu");
}

} // namespace

TEST_CASE_FIXTURE(TSandbox, "2,000 loads cost the host nothing")
{
    // The shell keeps these loaded, and what they lose on the way is not ours.
    const TLibrary controls("comctl32.dll"), shell("shell32.dll");
    const auto round = [&](bool Wipes) {
        {
            const TLibrary library;
            ShowMenu(library, {WidePath("tree")});
            if (Wipes) {
                File("tree\\file");
                const auto ui = library.Open({WidePath("tree")});
                std::vector<HWND> windows = DescendantsOf(ui.Dialog);
                windows.push_back(ui.Dialog);
                for (const HWND window : windows) // A class of its own would outlive the library.
                    CHECK(GetClassLongPtrA(window, GCLP_HMODULE) != ULONG_PTR(library.Module()));
                REQUIRE(ui.Run().empty());
                REQUIRE(Names().empty());
            }
            REQUIRE(library.Call("DllCanUnloadNow") == S_OK);
        }
        REQUIRE_FALSE(GetModuleHandleA("purgix.dll"));
    };
    SettleHeap();
    int lostByAThread = 0;
    for (int i = 0; i < 3; ++i) { // The system fills caches of its own at first.
        round(true);
        lostByAThread = GdiObjectsLostByAThread();
    }

    const int slots = FreeTlsSlots(), handles = KernelHandles(), objects = GdiObjects();
    const std::size_t heap = HeapInUse();
    REQUIRE((handles > 0 && objects > 0 && heap > 0));
    for (int i = 0; i < 2000; ++i)
        round(i % 40 == 0);
    CHECK(FreeTlsSlots() == slots);
    CHECK(KernelHandles() == handles);
    CHECK(GdiObjects() == objects + 2000 / 40 * lostByAThread);
    CHECK(HeapInUse() < heap + 2000 * 8);
}

TEST_CASE_FIXTURE(TFixture, "two dialogs wipe at once, and Stop in one leaves the other going")
{
    for (const char* name : {"one\\a", "one\\b", "two\\a", "two\\b"})
        SparseFile(name, 100'000);
    const auto first = Open({WidePath("one")});
    const auto second = Open({WidePath("two")});

    // Neither gets past a write until both have come to their first.
    std::atomic<bool> writing[2] = {};
    const auto hook = HOOK_IN(Module(), WriteFile, [&](auto Real, auto... Arguments) {
        const bool isFirst = GetCurrentThreadId() == first.ThreadId;
        if (!writing[isFirst].exchange(true) && isFirst)
            first.QueueClick(first.Cancel);
        WaitUntil("the other dialog", [&] { return writing[!isFirst].load(); });
        return Real(Arguments...);
    });
    first.QueueClick(first.Wipe);
    second.QueueClick(second.Wipe);
    CHECK(first.Finish().empty());
    CHECK(second.Finish().empty());
    CHECK(Exists("one\\a") != Exists("one\\b"));
    CHECK_FALSE(Exists("two"));
}

TEST_CASE_FIXTURE(TFixture, "a host that quits in mid-run gets its WM_QUIT back")
{
    SparseFile("a", 100'000);
    File("b");
    const TDialogDriver ui([&] {
        Expect(Invoke(Handler({WidePath("a"), WidePath("b")}).Get()) == S_OK, "InvokeCommand");
        MSG message{};
        while (GetMessageA(&message, nullptr, 0, 0)) {
        }
        Expect(message.wParam == 42, "the exit code");
    });
    const auto hook = HOOK_IN(Module(), WriteFile, AtFirstCall([] { PostQuitMessage(42); }));
    CHECK(ui.Run().empty());
    CHECK(Names() == TStringList{"b"});
}

TEST_CASE_FIXTURE(TFixture, "a handler that is released in mid-run lives to the end of its command")
{
    File("a");
    File("b");
    ComPtr<IContextMenu3> handler;
    const TDialogDriver ui([&] {
        handler = Handler({WidePath("a"), WidePath("b")});
        Expect(Invoke(handler.Get()) == S_OK, "InvokeCommand");
    });
    HRESULT canUnload = E_FAIL;
    const auto release = [&] {
        handler.Reset();
        canUnload = Call("DllCanUnloadNow");
    };
    const auto hook = HOOK_IN(Module(), WriteFile, AtFirstCall(release));
    CHECK(ui.Run().empty());
    CHECK(canUnload == S_FALSE);
    CHECK(Call("DllCanUnloadNow") == S_OK);
    CHECK(Names().empty());
}
