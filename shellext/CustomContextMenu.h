#pragma once

#include "platform/com/ComServer.h"

#include <shobjidl.h>

#include <cstdint>
#include <optional>
#include <string>

using TRect = RECT;

// Takes the shell's selection, and turns the shell's calls on a context-menu handler into four
// operations. An exception from one of those reaches the shell as E_FAIL.
class TCustomContextMenu : public TImplements<TComObject, IContextMenu, IShellExtInit> {
public:
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE pidlFolder, IDataObject* pdtobj,
                            HKEY hkeyProgID) noexcept override;
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) noexcept override;
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* pici) noexcept override;
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, CHAR* pszName,
                                  UINT cchMax) noexcept override;

protected:
    void InitializeInstance() override { SelectedPaths.emplace(); }
    IUnknown* FindInterface(const IID& Id) override;

    // Answers the last identifier that it used, or 0 when it added nothing.
    virtual UINT AddMenuItems(HMENU Menu, UINT IndexMenu, UINT FirstId, UINT LastId) = 0;
    virtual std::string GetHelpText(UINT CommandOffset) = 0;
    virtual std::string GetVerb(UINT CommandOffset) = 0;
    virtual void ExecuteCommand(UINT CommandOffset) = 0;

    // In the shell's order. A path that 8 bits cannot spell is kept, and fails IsExactPath.
    std::optional<TStringList> SelectedPaths;
};

// Adds the two operations by which a handler measures and draws its own items.
class TOwnerDrawContextMenu : public TImplements<TCustomContextMenu, IContextMenu3> {
public:
    // IContextMenu3 brings a second IContextMenu with it, which leads to the first.
    STDMETHODIMP QueryContextMenu(HMENU hmenu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                  UINT uFlags) noexcept override
    {
        return TCustomContextMenu::QueryContextMenu(hmenu, indexMenu, idCmdFirst, idCmdLast,
                                                    uFlags);
    }
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* pici) noexcept override
    {
        return TCustomContextMenu::InvokeCommand(pici);
    }
    STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT uType, UINT* pReserved, CHAR* pszName,
                                  UINT cchMax) noexcept override
    {
        return TCustomContextMenu::GetCommandString(idCmd, uType, pReserved, pszName, cchMax);
    }

    STDMETHODIMP HandleMenuMsg(UINT uMsg, WPARAM wParam, LPARAM lParam) noexcept override;
    STDMETHODIMP HandleMenuMsg2(UINT uMsg, WPARAM wParam, LPARAM lParam,
                                LRESULT* plResult) noexcept override;

protected:
    IUnknown* FindInterface(const IID& Id) override;

    virtual void MeasureMenuItem(UINT ItemId, UINT& Width, UINT& Height) = 0;
    virtual void DrawMenuItem(HMENU Menu, UINT ItemId, HDC DC, const TRect& Rect, WORD State) = 0;

    // In pixels, in the menu font; 0 when it cannot be measured.
    static SIZE GetMenuTextExtent(std::string_view Text);
    static std::int32_t GetMenuTextWidth(std::string_view Text)
    {
        return GetMenuTextExtent(Text).cx;
    }
};

// Gives the library's COM server a factory for the class. Call it while the library loads.
void CreateContextMenuFactory(TComClass ComClass, const CLSID& ClassID, std::string ClassName);
