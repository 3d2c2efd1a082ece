#include "dialog/uMain.h"

#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/Text.h"

#include <shellapi.h>

#include <algorithm>

namespace {

constexpr char SettingsSection[] = "Settings";
constexpr char StopCaption[] = "Stop";
constexpr int DefaultMethod = 6;
constexpr int DefaultPasses = 3;

constexpr int FolderIcon = 0;
constexpr int FileIcon = 1;
constexpr int ProcessedIconOffset = 2;
constexpr int RowHeight = 12; // Near enough: the list scrolls by whole rows.

// What picking each method puts into the pass field.
constexpr struct TPassCount {
    std::int32_t Value;
    std::int32_t MaxValue = 0; // 0 leaves it as it is.
    bool Editable = false;
} PassCounts[] = {
    /*  0 */ {1},
    /*  1 */ {1},
    /*  2 */ {1, 7, true},
    /*  3 */ {1, 7, true},
    /*  4 */ {3},
    /*  5 */ {3},
    /*  6 */ {3},
    /*  7 */ {5},
    /*  8 */ {7},
    /*  9 */ {7},
    /* 10 */ {7},
    /* 11 */ {7},
    /* 12 */ {10, 35},
    /* 13 */ {33, 35},
    /* 14 */ {35, 35},
};

bool IsMethod(int Index)
{
    return Index >= 0 && Index < std::ssize(PassCounts);
}

std::string SettingsFile()
{
    return SettingsFolder() + "config.ini";
}

// An error code cannot tell: "path not found" also comes of a search mask that is too long.
bool IsGone(const std::string& Path)
{
    return Examine(Path).Kind == TEntryKind::Gone;
}

// What keeps a folder from being empty was either left by choice or has failed on its own account.
bool RemoveFolder(const std::string& Path)
{
    return RemoveDirectoryA(Path.c_str()) || GetLastError() == ERROR_DIR_NOT_EMPTY ||
           IsDriveRoot(Path) || IsGone(Path);
}

template <class... TArguments>
std::function<void(TArguments...)> Bind(TfrMain* Form, void (TfrMain::*Handler)(TArguments...))
{
    return std::bind_front(Handler, Form);
}

} // namespace

TfrMain::TfrMain()
    : TForm("TFRMAIN", {{"FormCreate", Bind(this, &TfrMain::FormCreate)},
                        {"cbAllClick", Bind(this, &TfrMain::cbAllClick)},
                        {"btnCancelClick", Bind(this, &TfrMain::btnCancelClick)},
                        {"imgAboutMouseDown", Bind(this, &TfrMain::imgAboutMouseDown)},
                        {"imgAboutMouseUp", Bind(this, &TfrMain::imgAboutMouseUp)},
                        {"imgAboutClick", Bind(this, &TfrMain::imgAboutClick)},
                        {"btnWipeClick", Bind(this, &TfrMain::btnWipeClick)},
                        {"FormShow", Bind(this, &TfrMain::FormShow)},
                        {"FormDestroy", Bind(this, &TfrMain::FormDestroy)},
                        {"cbxMethodChange", Bind(this, &TfrMain::cbxMethodChange)}})
{
    DoCreate();
}

TfrMain::~TfrMain()
{
    DoDestroy();
}

void TfrMain::FormCreate(TObject*)
{
    SetCaption("Purgix v2.9.5");
    FileList.emplace();
}

void TfrMain::FormDestroy(TObject*)
{
    FileList.reset();
    TIniFile settings(SettingsFile());
    settings.WriteInteger(SettingsSection, "WipeMethod", cbxMethod.ItemIndex());
    settings.WriteInteger(SettingsSection, "PassesCount", txtPasses.Value());
    settings.WriteBool(SettingsSection, "ROWarning", cbWarning.Checked());
    settings.WriteBool(SettingsSection, "SubFolders", cbSubDirs.Checked());
}

void TfrMain::imgAboutMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    ExchangeAboutPictures();
}

void TfrMain::imgAboutMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    ExchangeAboutPictures();
}

void TfrMain::ExchangeAboutPictures()
{
    TBitmap SwapBitmap = imgAbout.Picture();
    imgAbout.SetPicture(imgAboutHidden.Picture());
    imgAboutHidden.SetPicture(std::move(SwapBitmap));
}

void TfrMain::imgAboutClick(TObject*)
{
    ShellExecuteA(GetDesktopWindow(), "open", PURGIX_WEB_PAGE, nullptr, nullptr, SW_SHOWNORMAL);
}

void TfrMain::FormShow(TObject*)
{
    SortFileList();
    std::vector<TListView::TRow> rows;
    std::int32_t total = 0;
    for (const std::string& path : *FileList) {
        const bool folder = DirectoryExists(path);
        rows.push_back({NamePart(path), folder ? FolderIcon : FileIcon});
        total += folder ? CountFiles(path) : 1;
    }
    lvFiles.Add(rows);
    pbProgressOverall.SetPosition(0);
    pbProgressOverall.SetMax(total);
    RestoreSettings();
    CheckAllItems(true);
}

void TfrMain::SortFileList()
{
    std::ranges::stable_sort(*FileList, [](const std::string& Left, const std::string& Right) {
        return SortsAfter(Right, Left);
    });
    std::ranges::stable_partition(*FileList, DirectoryExists);
}

void TfrMain::RestoreSettings()
{
    const TIniFile settings(SettingsFile());
    cbWarning.SetChecked(settings.ReadBool(SettingsSection, "ROWarning", true));
    cbSubDirs.SetChecked(settings.ReadBool(SettingsSection, "SubFolders", true));
    const int stored = settings.ReadInteger(SettingsSection, "WipeMethod", DefaultMethod);
    const int method = IsMethod(stored) ? stored : DefaultMethod;
    cbxMethod.SetItemIndex(method);
    txtPasses.SetValue(settings.ReadInteger(SettingsSection, "PassesCount", DefaultPasses));
    txtPasses.SetEnabled(PassCounts[method].Editable);
    // The field's range would cut these methods short of the passes that their names promise.
    if (PassCounts[method].Value > txtPasses.MaxValue)
        cbxMethodChange(&cbxMethod);
}

void TfrMain::cbxMethodChange(TObject*)
{
    const int method = cbxMethod.ItemIndex();
    if (!IsMethod(method))
        return;
    const TPassCount& count = PassCounts[method];
    if (count.MaxValue != 0)
        txtPasses.MaxValue = count.MaxValue;
    txtPasses.SetValue(count.Value);
    txtPasses.SetEnabled(count.Editable);
}

void TfrMain::cbAllClick(TObject* Sender)
{
    if (dynamic_cast<TCheckBox*>(Sender))
        CheckAllItems(cbAll.Checked());
}

void TfrMain::CheckAllItems(bool Checked)
{
    const int count = lvFiles.Count();
    lvFiles.SetRedraw(false);
    for (int row = 0; row < count; ++row)
        lvFiles.Item(row).SetChecked(Checked);
    lvFiles.SetRedraw(true);
}

void TfrMain::btnCancelClick(TObject*)
{
    if (btnCancel.Caption() == StopCaption)
        Tag = 1;
    else
        Close();
}

void TfrMain::btnWipeClick(TObject*)
{
    const auto method = static_cast<std::uint8_t>(cbxMethod.ItemIndex());
    // The focus goes where a stray Enter or Space can neither stop the run nor tick a row.
    if (btnWipe.Focused())
        pbProgressOverall.Focus();
    btnWipe.SetEnabled(false);
    btnCancel.SetCaption(StopCaption);
    btnCancel.SetHint("Stop operation");
    lvFiles.Scroll(0, -1000 * RowHeight);

    if (!WipeRows(method)) {
        MessageDlg("Operation completed, but one or more files/folders could not be deleted.\r\n"
                   "These files are already in use or you are not allowed for this operation!",
                   TMessageButtons::Ok);
    }
    Close();
}

// The ticks, the options and the pass count are read as the run comes to them, so the user can
// still change them for what lies ahead.
bool TfrMain::WipeRows(std::uint8_t Method)
{
    bool succeeded = true;
    for (int row = 0; row < std::ssize(*FileList) && !Stopped(); ++row) {
        const TListItem item = lvFiles.Item(row);
        const bool ticked = item.Checked();
        if (ticked) {
            const std::string& path = (*FileList)[row];
            const std::int32_t passes = txtPasses.ValueInRange();
            const TEntryKind kind = Examine(path).Kind;
            const bool file = kind == TEntryKind::File || kind == TEntryKind::LinkToFile;
            succeeded &= file ? WipeFile(path, Method, passes) : WipeFolder(path, Method, passes);
            item.SetImageIndex(item.ImageIndex() + ProcessedIconOffset);
        }
        if (row > 0)
            lvFiles.Scroll(0, RowHeight);
        if (!ticked)
            pbProgressOverall.StepIt();
        ProcessMessages();
    }
    return succeeded;
}

bool TfrMain::WipeFile(const std::string& Path, std::uint8_t Method, std::int32_t Passes)
{
    pbProgressOverall.StepIt();
    ProcessMessages();
    // Once begun, the engine deletes the file even when it is stopped.
    if (Stopped())
        return true;
    TWiper wiper(Path, Method, Passes);
    wiper.ReadOnlyWarning = cbWarning.Checked();
    wiper.OnProgress = Bind(this, &TfrMain::AbortWiper);
    return wiper.Execute();
}

bool TfrMain::WipeFolder(const std::string& Path, std::uint8_t Method, std::int32_t Passes)
{
    const TEntry entry = Examine(Path);
    if (entry.Kind != TEntryKind::Folder && entry.Kind != TEntryKind::LinkToFolder)
        return entry.Kind == TEntryKind::Gone;
    ClearReadOnly(Path, entry.Attributes);
    // What lies behind a link was not selected.
    const bool emptied =
        entry.Kind == TEntryKind::LinkToFolder || WipeContent(Path, Method, Passes);
    const bool removed = Stopped() || RemoveFolder(Path);
    return emptied && removed;
}

bool TfrMain::WipeContent(const std::string& Path, std::uint8_t Method, std::int32_t Passes)
{
    bool succeeded = true;
    TSearchRec entry;
    DWORD status = FindFirst(Path, entry);
    for (; status == ERROR_SUCCESS; status = FindNext(entry)) {
        if (Stopped())
            return succeeded;
        const std::string inner = Path + '\\' + entry.Name;
        if (!entry.IsFolder)
            succeeded &= WipeFile(inner, Method, Passes);
        else if (cbSubDirs.Checked())
            succeeded &= WipeFolder(inner, Method, Passes);
    }
    return succeeded && (status == ERROR_NO_MORE_FILES || IsGone(Path));
}

void TfrMain::AbortWiper(TWiper&, bool& Abort)
{
    ProcessMessages();
    Abort = Stopped();
}

// A host that quits, or takes the window away, ends the run as Stop does.
void TfrMain::ProcessMessages()
{
    if (!Application.ProcessMessages() || !Handle())
        Tag = 1;
}
