#include "dialog/uMain.h"
#include "engine/uUtil.h"
#include "platform/runtime/Files.h"
#include "shellext/CustomContextMenu.h"

#include <algorithm>

namespace {

// {8B4741F1-B69E-4569-9814-63D2E5FACED4}
constexpr CLSID PurgixClassID = {
    0x8B4741F1, 0xB69E, 0x4569, {0x98, 0x14, 0x63, 0xD2, 0xE5, 0xFA, 0xCE, 0xD4}};

constexpr std::string_view ItemText = "Purgix...";
constexpr int LeastHeight = 18;
constexpr int PictureSize = 16;
constexpr int Gap = 2;

// It has one command, and so looks at no offset or item identifier.
class TPurgixContextMenu final : public TOwnerDrawContextMenu {
    UINT AddMenuItems(HMENU Menu, UINT IndexMenu, UINT FirstId, UINT) override
    {
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        // Though drawn here, the item has its text, by which a host can find it again.
        item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        item.fType = MFT_OWNERDRAW;
        item.wID = FirstId;
        item.dwTypeData = const_cast<char*>(ItemText.data());
        return InsertMenuItemA(Menu, IndexMenu, TRUE, &item) ? FirstId : 0;
    }

    std::string GetHelpText(UINT) override
    {
        if (SelectedPaths->size() != 1)
            return "Purgix entire selection.";
        return DirectoryExists(SelectedPaths->front()) ? "Purgix entire folder."
                                                       : "Purgix this file.";
    }

    std::string GetVerb(UINT) override { return "Purgix"; }

    void ExecuteCommand(UINT) override
    {
        TfrMain dialog;
        dialog.FileList = SelectedPaths;
        dialog.ShowModal();
    }

    // The menu font grows with the display's scale.
    static int ItemHeight()
    {
        return std::max<int>(LeastHeight, GetMenuTextExtent(ItemText).cy + Gap);
    }

    void MeasureMenuItem(UINT, UINT& Width, UINT& Height) override
    {
        Height = ItemHeight();
        Width = GetMenuTextWidth(ItemText) + PictureSize + 2 * Gap;
    }

    void DrawMenuItem(HMENU, UINT, HDC DC, const TRect& Rect, WORD State) override
    {
        const bool selected = State & ODS_SELECTED;
        const int background = selected ? COLOR_HIGHLIGHT : COLOR_MENU;
        SetBkColor(DC, GetSysColor(background));
        SetTextColor(DC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        FillRect(DC, &Rect, reinterpret_cast<HBRUSH>(INT_PTR{background} + 1));

        const TBitmapHandle picture(LoadBitmapA(OwnModule(), "APPICON"));
        const int pictureTop = Rect.top + Gap + (ItemHeight() - LeastHeight) / 2;
        if (picture)
            DrawTransparentBitmap(DC, picture.get(), Rect.left, pictureTop, RGB(0, 0, 0));
        TextOutA(DC, Rect.left + PictureSize + Gap, Rect.top + Gap, ItemText.data(),
                 ItemText.size());
    }
};

// All that happens while the library loads. An exception there would end the host.
[[maybe_unused]] const HRESULT Initialization = Guard([] {
    const TComClass construct = []() -> std::unique_ptr<TComObject> {
        return std::make_unique<TPurgixContextMenu>();
    };
    CreateContextMenuFactory(construct, PurgixClassID, "PurgixClass");
    return S_OK;
});

} // namespace
