// A stand-in for the Windows shell, since Wine's file manager loads no context-menu handlers.
// Given entries of one folder, it shows their context menu and carries out what is picked.
// Once the menu is open it prints "item X Y", the middle of the first item on the screen.

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <cstdio>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Microsoft::WRL::ComPtr;

// The menu ids from FirstId up to, but not including, EndId belong to this handler. FirstId is
// also what turns a picked id back into the handler's own numbering, and Menu keeps the object
// alive until its command has run.
struct THandler {
    ComPtr<IContextMenu> Menu;
    UINT FirstId, EndId;
};

struct TPopup {
    HMENU Menu = CreatePopupMenu();
    std::vector<THandler> Handlers;
    bool Announced = false;

    // Answers null for 0, which means that nothing was picked, and for the closing item, whose id
    // lies above those offered to handlers. The pointer holds only while no handler is added.
    const THandler* OwnerOf(UINT Id) const
    {
        for (const THandler& handler : Handlers) {
            if (Id >= handler.FirstId && Id < handler.EndId)
                return &handler;
        }
        return nullptr;
    }
};

void Check(HRESULT Result, const char* What)
{
    if (FAILED(Result))
        throw std::runtime_error(std::string("cannot ") + What);
}

ComPtr<IDataObject> SelectionOf(std::span<wchar_t*> Paths)
{
    // The child ids point into these full item lists, so the lists must live until the data object
    // has been made.
    std::vector<std::shared_ptr<void>> owners;
    std::vector<PCUITEMID_CHILD> children;
    ComPtr<IShellFolder> folder;
    for (const wchar_t* path : Paths) {
        PIDLIST_ABSOLUTE item = nullptr;
        Check(SHParseDisplayName(path, nullptr, &item, 0, nullptr), "find a path");
        owners.emplace_back(item, CoTaskMemFree);
        // Each path binds to its parent anew and only the last folder is kept, which is why all
        // paths must lie in one folder.
        folder.Reset();
        Check(SHBindToParent(item, IID_PPV_ARGS(&folder), &children.emplace_back()),
              "open the folder");
    }
    ComPtr<IDataObject> selection;
    Check(folder->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(),
                                IID_IDataObject, nullptr, &selection),
          "make the data object");
    return selection;
}

// The classes that are attached to the menu of this kind of entry.
std::vector<CLSID> AttachedClasses(const wchar_t* Path)
{
    const bool folder = GetFileAttributesW(Path) & FILE_ATTRIBUTE_DIRECTORY;
    const auto keyName =
        std::wstring(folder ? L"Directory" : L"*") + LR"(\shellex\ContextMenuHandlers)";
    std::vector<CLSID> classes;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return classes;
    wchar_t name[256];
    for (DWORD i = 0; RegEnumKeyW(key, i, name, std::size(name)) == ERROR_SUCCESS; ++i) {
        wchar_t text[64];
        // Set anew for each subkey, because RegGetValueW overwrites it with the size of what it
        // read.
        DWORD size = sizeof text;
        CLSID id{};
        if (RegGetValueW(key, name, nullptr, RRF_RT_REG_SZ, nullptr, text, &size) ==
                ERROR_SUCCESS &&
            SUCCEEDED(CLSIDFromString(text, &id)))
            classes.push_back(id);
    }
    RegCloseKey(key);
    return classes;
}

void AddHandlers(TPopup& Popup, std::span<wchar_t*> Paths)
{
    const ComPtr<IDataObject> selection = SelectionOf(Paths);
    // Ids start at 1, since TrackPopupMenuEx answers 0 when the menu is dismissed.
    UINT nextId = 1;
    for (const CLSID& id : AttachedClasses(Paths.front())) {
        ComPtr<IShellExtInit> init;
        ComPtr<IContextMenu> menu;
        // A handler that fails to load or start is left out, and the others still get their turn.
        // It must know the selection before it is asked for menu items.
        if (FAILED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&init))) ||
            FAILED(init->Initialize(nullptr, selection.Get(), nullptr)) || FAILED(init.As(&menu)))
            continue;
        // Each handler adds its items at the end, and the limit of 0x7FFF keeps 0x8000 free for
        // the closing item.
        const HRESULT used = menu->QueryContextMenu(Popup.Menu, GetMenuItemCount(Popup.Menu),
                                                    nextId, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME);
        if (FAILED(used))
            continue;
        // The code in the result is the handler's highest offset plus one. If the first handler
        // answers 3, it owns 1 to 3 and the next one starts at 4.
        Popup.Handlers.push_back({menu, nextId, nextId + HRESULT_CODE(used)});
        nextId = Popup.Handlers.back().EndId;
    }
    if (Popup.Handlers.empty())
        throw std::runtime_error("no handler added anything to the menu");
}

LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR Data)
{
    auto& popup = *reinterpret_cast<TPopup*>(Data);
    // Windows sends these for owner-drawn items to the window that owns the menu, so they are
    // passed on to the handler that added the item. If none takes them, the default handling
    // follows.
    if (Message == WM_MEASUREITEM || Message == WM_DRAWITEM) {
        const THandler* owner =
            popup.OwnerOf(Message == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(L)->itemID
                                                 : reinterpret_cast<MEASUREITEMSTRUCT*>(L)->itemID);
        ComPtr<IContextMenu3> menu;
        LRESULT result = TRUE;
        if (owner && SUCCEEDED(owner->Menu.As(&menu)) &&
            SUCCEEDED(menu->HandleMenuMsg2(Message, W, L, &result)))
            return result;
    } else if (Message == WM_ENTERIDLE && !popup.Announced) {
        popup.Announced = true;
        RECT item{};
        // Without a window, the menu is taken as a popup. A rectangle from 100, 50 to 300, 70
        // prints as "item 200 60".
        GetMenuItemRect(nullptr, popup.Menu, 0, &item);
        std::printf("item %ld %ld\n", (item.left + item.right) / 2, (item.top + item.bottom) / 2);
        // A reader at the other end of a pipe needs the line now, while the menu is still open.
        std::fflush(stdout);
    }
    return DefSubclassProc(Window, Message, W, L);
}

void Run(std::span<wchar_t*> Paths)
{
    TPopup popup;
    AddHandlers(popup, Paths);
    AppendMenuW(popup.Menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup.Menu, MF_STRING, 0x8000, L"Close this menu");

    const HWND window =
        CreateWindowExW(0, WC_LISTBOXW, L"Stand-in shell",
                        WS_CAPTION | WS_VISIBLE | LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT, 20, 20,
                        260, 150, nullptr, nullptr, nullptr, nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    for (const wchar_t* path : Paths)
        SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path));
    SendMessageW(window, LB_SETSEL, TRUE, -1);
    // Must come before the menu opens, or its measuring and drawing messages would miss the
    // handlers. The window keeps a bare pointer to popup, so it has to be gone before popup is.
    SetWindowSubclass(window, WindowProc, 0, reinterpret_cast<DWORD_PTR>(&popup));
    // A popup menu whose owner is not in the foreground does not close when the user clicks
    // elsewhere.
    SetForegroundWindow(window);

    POINT at{130, 45};
    ClientToScreen(window, &at);
    // Blocks until the menu closes and answers the picked id directly, with no command message to
    // the window.
    const UINT picked = TrackPopupMenuEx(popup.Menu, TPM_RETURNCMD, at.x, at.y, window, nullptr);
    HRESULT result = S_OK;
    if (const THandler* owner = popup.OwnerOf(picked)) {
        CMINVOKECOMMANDINFO command{};
        command.cbSize = sizeof command;
        command.hwnd = window;
        // The handler expects an offset in place of a verb's name: id 5 from a handler that starts
        // at 4 is passed as 1.
        command.lpVerb = MAKEINTRESOURCEA(picked - owner->FirstId);
        command.nShow = SW_SHOWNORMAL;
        result = owner->Menu->InvokeCommand(&command);
    }
    DestroyWindow(window);
    DestroyMenu(popup.Menu);
    // Checked only now, so that a failed command still leaves the window and the menu destroyed.
    Check(result, "carry out the command");
}

} // namespace

int wmain(int Count, wchar_t** Arguments)
{
    try {
        if (Count < 2)
            throw std::runtime_error("give the paths of the selection");
        // The shell's data object and the handlers need COM on this thread. Run has released all
        // its COM pointers by the time OleUninitialize is called.
        Check(OleInitialize(nullptr), "start COM");
        Run({Arguments + 1, Arguments + Count});
        OleUninitialize();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "standin-shell: %s\n", error.what());
        return 1;
    }
}
