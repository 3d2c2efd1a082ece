#include "shellext/CustomContextMenu.h"

#include "platform/runtime/Paths.h"
#include "platform/runtime/Text.h"

#include <shellapi.h>

#include <cstddef>

namespace {

// Items go into the menus that the shell shows for its own views, and not into those that it only
// builds to find a verb. Flags of 0 admit nothing.
bool AdmitsItems(UINT Flags)
{
    // For a shortcut, the shell sets this and hands over the target, which nobody selected.
    if (Flags & CMF_VERBSONLY)
        return false;
    return (Flags != CMF_NORMAL && (Flags & 0xF) == 0) || (Flags & CMF_EXPLORE);
}

// Null when the system does not tell which font its menus have.
TFontHandle CreateMenuFont()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return nullptr;
    return TFontHandle(CreateFontIndirectA(&metrics.lfMenuFont));
}

} // namespace

IUnknown* TCustomContextMenu::FindInterface(const IID& Id)
{
    if (Id == IID_IContextMenu)
        return static_cast<IContextMenu*>(this);
    if (Id == IID_IShellExtInit)
        return static_cast<IShellExtInit*>(this);
    return nullptr;
}

HRESULT TCustomContextMenu::Initialize(PCIDLIST_ABSOLUTE, IDataObject* pdtobj, HKEY) noexcept
{
    if (!pdtobj)
        return E_INVALIDARG;
    return Guard([&] {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (const HRESULT result = pdtobj->GetData(&format, &medium); FAILED(result))
            return result;
        const TOwned<STGMEDIUM*, ReleaseStgMedium> owner(&medium);

        const auto drop = static_cast<HDROP>(medium.hGlobal);
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        // Whole and wide, because a path that is cut or respelled can name another file.
        std::wstring path(LongestPath, L'\0');
        for (UINT index = 0; index < count; ++index) {
            const UINT length = DragQueryFileW(drop, index, path.data(), LongestPath);
            if (length == 0) // Wine counts one such entry in an empty list.
                return E_FAIL;
            SelectedPaths->push_back(Narrow({path.data(), length}));
        }
        return count > 0 ? S_OK : E_FAIL;
    });
}

HRESULT TCustomContextMenu::QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst,
                                             UINT idCmdLast, UINT uFlags) noexcept
{
    return Guard([&] {
        const UINT last =
            AdmitsItems(uFlags) ? AddMenuItems(hmenu, indexMenu, idCmdFirst, idCmdLast) : 0;
        return last == 0 ? E_FAIL : static_cast<HRESULT>(last - idCmdFirst + 1);
    });
}

HRESULT TCustomContextMenu::InvokeCommand(CMINVOKECOMMANDINFO* pici) noexcept
{
    if (!pici)
        return E_INVALIDARG;
    if (!IS_INTRESOURCE(pici->lpVerb))
        return E_FAIL;
    // A command can pump messages, and in one of them the host can drop its last reference.
    AddRef();
    const TReference self(Controller);
    return Guard([&] {
        ExecuteCommand(LOWORD(pici->lpVerb));
        return S_OK;
    });
}

HRESULT TCustomContextMenu::GetCommandString(UINT_PTR idCmd, UINT uType, UINT*, CHAR* pszName,
                                             UINT cchMax) noexcept
{
    // After a success the shell would read a buffer that nobody filled.
    if (uType == GCS_VERBW || uType == GCS_HELPTEXTW)
        return E_NOTIMPL;
    if (uType != GCS_VERBA && uType != GCS_HELPTEXTA)
        return S_OK;
    if (!pszName)
        return E_INVALIDARG;
    return Guard([&] {
        const UINT offset = static_cast<UINT>(idCmd);
        const std::string text = uType == GCS_VERBA ? GetVerb(offset) : GetHelpText(offset);
        if (cchMax > 0)
            pszName[text.copy(pszName, cchMax - 1)] = '\0';
        return S_OK;
    });
}

IUnknown* TOwnerDrawContextMenu::FindInterface(const IID& Id)
{
    if (Id == IID_IContextMenu2 || Id == IID_IContextMenu3)
        return static_cast<IContextMenu3*>(this);
    return TCustomContextMenu::FindInterface(Id);
}

HRESULT TOwnerDrawContextMenu::HandleMenuMsg(UINT uMsg, WPARAM, LPARAM lParam) noexcept
{
    if (uMsg != WM_MEASUREITEM && uMsg != WM_DRAWITEM)
        return S_OK;
    if (!lParam)
        return E_FAIL;
    return Guard([&] {
        if (uMsg == WM_MEASUREITEM) {
            auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            MeasureMenuItem(item.itemID, item.itemWidth, item.itemHeight);
        } else {
            // For a menu item, the window field holds the menu.
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            DrawMenuItem(reinterpret_cast<HMENU>(item.hwndItem), item.itemID, item.hDC, item.rcItem,
                         LOWORD(item.itemState));
        }
        return S_OK;
    });
}

HRESULT TOwnerDrawContextMenu::HandleMenuMsg2(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                              LRESULT*) noexcept
{
    return HandleMenuMsg(uMsg, wParam, lParam);
}

SIZE TOwnerDrawContextMenu::GetMenuTextExtent(std::string_view Text)
{
    const TMemoryDC context(CreateCompatibleDC(nullptr));
    if (!context)
        return {};
    const TFontHandle font = CreateMenuFont();
    const TSelection selection(context.get(), font ? font.get() : GetStockObject(SYSTEM_FONT));
    SIZE extent{};
    const int length = static_cast<int>(Text.size());
    return GetTextExtentPoint32A(context.get(), Text.data(), length, &extent) ? extent : SIZE{};
}

void CreateContextMenuFactory(TComClass ComClass, const CLSID& ClassID, std::string ClassName)
{
    ComServer.AddFactory(
        std::make_unique<TComObjectFactory>(ComServer, ComClass, ClassID, std::move(ClassName)));
}
