#include "tests/dialog/Fixture.h"

namespace {

const TStringList Silence;
const TStringList OneWarning{FailureWarning};

} // namespace

TEST_CASE_FIXTURE(TSandbox, "ticked rows go, whatever they hold, and the rest stays to the byte")
{
    File("spared\\inner");
    const TStringList rows{Path("spared"), File("spared.txt"), Path("tree"),
                           Path("file"),   Path("gone"),       Path("empty")};
    const TSnapshot spared = Snapshot();
    File("tree\\sub\\deep\\file");
    File("tree\\hidden", "secret", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    File("file");
    Folder("empty");

    const auto ui = Open(rows);
    REQUIRE(ui.Captions() == TStringList{"empty", "spared", "tree", "file", "gone", "spared.txt"});
    ui.Tick(1, false);
    ui.Tick(5, false);
    ui.PickMethod(7);
    int flushes = 0;
    const auto hook = HOOK(FlushFileBuffers, Counting(flushes));
    CHECK(ui.Run() == Silence);
    CHECK(Snapshot() == spared);
    CHECK(flushes == 3 * 5);
}

TEST_CASE_FIXTURE(TSandbox,
                  "a folder loses its read-only bit, with which Windows would not remove it")
{
    const auto ui = Open({Folder("folder")});
    // Wine keeps no such bit for a folder.
    const auto read = HOOK(GetFileAttributesA, [](auto Real, const char* Name) {
        return Real(Name) | FILE_ATTRIBUTE_READONLY;
    });
    DWORD written = 0;
    const auto write = HOOK(SetFileAttributesA, [&](auto, const char*, DWORD Bits) {
        written = Bits;
        return TRUE;
    });
    CHECK(ui.Run() == Silence);
    CHECK(written == FILE_ATTRIBUTE_DIRECTORY);
}

TEST_CASE_FIXTURE(TSandbox, "subfolders that are left out stay, without a warning")
{
    File("tree\\file");
    File("tree\\sub\\file");
    File("tree\\\u0101\\file");
    const auto ui = Open({Path("tree")});
    ui.Toggle(ui.SubDirs);
    CHECK(ui.Run() == Silence);
    CHECK(Names() == TStringList{"tree", "tree\\sub", "tree\\sub\\file", "tree\\\u0101",
                                 "tree\\\u0101\\file"});
}

TEST_CASE_FIXTURE(TSandbox, "the read-only question")
{
    const auto ui = Open({ReadOnlyFile("plan.txt")});
    TSnapshot expected;
    SUBCASE("OK")
    {
        CHECK(ui.Run(IDOK) == TStringList{QuestionAbout("plan.txt")});
    }
    SUBCASE("switched off")
    {
        ui.Toggle(ui.Warning);
        CHECK(ui.Run() == Silence);
    }
    SUBCASE("Cancel")
    {
        expected = Snapshot();
        CHECK(ui.Run(IDCANCEL).size() == 1);
    }
    SUBCASE("a host that quits has not agreed")
    {
        expected = Snapshot();
        ui.Press(ui.Wipe);
        PostMessageA(ui.AwaitBox().Window, WM_QUIT, 0, 0);
        WaitUntil("the host to return", [&] { return ui.Finished(); });
    }
    CHECK(Snapshot() == expected);
}

TEST_CASE_FIXTURE(TSandbox, "a run shows its progress, and follows the choices for what lies ahead")
{
    for (const char* name : {"a\\1", "a\\2", "b\\1", "b\\sub\\2"})
        File(name);
    const auto ui = Open({Path("a"), Path("b"), ReadOnlyFile("c"), File("d"), ReadOnlyFile("e")});
    ui.PickMethod(2);
    ui.Tick(0, false);
    ui.Press(ui.Wipe);

    const auto question = ui.AwaitBox();
    CHECK(question.Title == "Warning");
    CHECK(ui.Icons() == std::vector{0, 2, 1, 1, 1});
    CHECK(ui.Position() == 1 + 2 + 1);
    CHECK(TextOf(ui.Cancel) == "Stop");
    CHECK(ui.HintOf(ui.Cancel) == "Stop operation");

    ui.Tick(3, false);
    ui.PickMethod(7); // Five passes, of the run's own method.
    SendMessageA(ui.Warning, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(ui.Dialog, WM_CLOSE, 0, 0);
    ui.QueueClick(ui.Wipe);
    CHECK_FALSE(IsWindowEnabled(ui.Wipe));
    int flushes = 0;
    const auto hook = HOOK(FlushFileBuffers, Counting(flushes));
    CHECK(ui.Finish() == TStringList{QuestionAbout("c")});
    CHECK(flushes == 1 + 5);
    CHECK(Names() == TStringList{"a", "a\\1", "a\\2", "d"});
}

TEST_CASE_FIXTURE(TSandbox, "the list follows the run, and a full bar stays full")
{
    TStringList rows{Folder("empty")};
    for (int number = 10; number < 40; ++number)
        rows.push_back(number == 15 || number == 39 ? ReadOnlyFile(std::to_string(number))
                                                    : File(std::to_string(number)));
    const auto ui = Open(rows);
    ui.Tick(0, false); // One step more than was counted.
    ListView_EnsureVisible(ui.List, 30, FALSE);
    ui.Press(ui.Wipe);
    const auto first = ui.AwaitBox();
    CHECK(ListView_GetTopIndex(ui.List) == 5);
    ui.Answer(first, IDOK);
    ui.AwaitBox();
    CHECK(ui.Position() == 30);
}

TEST_CASE_FIXTURE(TSandbox, "a run that is ended deletes the file under way, and begins no other")
{
    for (const char* name : {"tree\\sub\\1", "tree\\sub\\2", "later"})
        SparseFile(name, 100'000);
    bool quitReposted = false;
    const TDialogDriver ui([&] {
        ShowDialog({Path("tree"), Path("later")});
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            quitReposted |= message.message == WM_QUIT && message.wParam == 42;
    });
    std::function<void()> end = [&] { ui.QueueClick(ui.Cancel); };
    bool quits = false;
    SUBCASE("by Stop") {}
    SUBCASE("by WM_QUIT")
    {
        end = [] { PostQuitMessage(42); };
        quits = true;
    }
    SUBCASE("by the loss of the window")
    {
        end = [&] { DestroyWindow(ui.Dialog); };
    }
    int writes = 0, removals = 0;
    {
        const auto remove = HOOK(RemoveDirectoryA, Counting(removals));
        const auto count = HOOK(WriteFile, Counting(writes));
        const auto hook = HOOK(WriteFile, AtFirstCall(end));
        CHECK(ui.Run() == Silence);
    }
    CHECK(writes == 1);
    CHECK(removals == 0);
    CHECK(quitReposted == quits);
    CHECK(Exists("later"));
    CHECK(Exists("tree\\sub\\1") != Exists("tree\\sub\\2"));
}

TEST_CASE_FIXTURE(TSandbox, "Stop just before a file leaves that file untouched")
{
    const auto ui = Open({File("a"), File("b")});
    const TSnapshot before = Snapshot();
    const auto hook = HOOK(GetFileAttributesA, AtFirstCall([&] { ui.QueueClick(ui.Cancel); }));
    CHECK(ui.Run() == Silence);
    CHECK(Snapshot() == before);
}

TEST_CASE_FIXTURE(TSandbox, "however many files fail, the rest are wiped and one warning comes")
{
    File("tree\\free");
    File("tree\\sub\\held");
    const auto ui = Open({Path("tree"), File("held"), File("last")});
    {
        const TKernelHandle held[] = {Hold("tree\\sub\\held"), Hold("held")};
        ui.Press(ui.Wipe);
        ui.AwaitBox();
        CHECK(ui.Icons() == std::vector{2, 3, 3});
        CHECK(ui.Finish() == OneWarning);
    }
    CHECK(Names() == TStringList{"held", "tree", "tree\\sub", "tree\\sub\\held"});

    const auto onlyDeepInTheTree = Hold("tree\\sub\\held");
    CHECK(Open({Path("tree")}).Run() == OneWarning);
}

TEST_CASE_FIXTURE(TSandbox, "a folder that may still hold data brings the warning")
{
    File("tree\\file");
    const auto ui = Open({Path("tree")});
    SUBCASE("its attributes cannot be read")
    {
        const auto hook =
            HOOK(GetFileAttributesA, FailWith(ERROR_ACCESS_DENIED, INVALID_FILE_ATTRIBUTES));
        CHECK(ui.Run() == OneWarning);
    }
    SUBCASE("it cannot be listed")
    {
        const auto hook = HOOK(FindFirstFileW, FailWith(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE));
        CHECK(ui.Run() == OneWarning);
    }
    SUBCASE("its search mask is too long, which Windows calls a path not found")
    {
        const auto hook =
            HOOK(FindFirstFileW, FailWith(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE));
        CHECK(ui.Run() == OneWarning);
    }
    SUBCASE("its drive has been pulled out")
    {
        const auto hook =
            HOOK(GetFileAttributesA, FailWith(ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES));
        CHECK(ui.Run() == OneWarning);
    }
    SUBCASE("its listing breaks off")
    {
        const auto hook = HOOK(FindNextFileW, FailWith(ERROR_IO_DEVICE));
        CHECK(ui.Run() == OneWarning);
    }
    SUBCASE("it cannot be removed")
    {
        const auto held = Hold("tree", FILE_SHARE_READ | FILE_SHARE_WRITE);
        CHECK(ui.Run() == OneWarning);
        CHECK_FALSE(Exists("tree\\file"));
    }
    CHECK(Exists("tree"));
}

TEST_CASE_FIXTURE(TSandbox, "a name that 8 bits cannot carry brings the warning, and harms nothing")
{
    const std::string overlong = "long\\" + std::string(250, 'n');
    for (const std::string& name :
         TStringList{"x\\file", "x.\\file", "y", "y ", "wide\\\u0101", overlong})
        File(name);
    const TSnapshot before = Snapshot();
    for (const std::string row : {"x.", "y ", "wide", "long"})
        CHECK_MESSAGE(Open({Path(row)}).Run() == OneWarning, row);
    CHECK(Snapshot() == before);
}

TEST_CASE_FIXTURE(TSandbox, "in a host that uses the OEM code page, only ASCII paths are wiped")
{
    // Byte E9 is the first of these names in the system's code page, and the second in the other.
    for (const char* name : {"pair\\\u00e9", "pair\\\u0398", "alone\\\u00e9\\file"})
        File(name);
    const TSnapshot before = Snapshot();
    SetFileApisToOEM();
    for (const std::string row : {"pair\\\xe9", "alone\\\xe9", "pair"})
        CHECK_MESSAGE(Open({Path(row)}).Run() == OneWarning, row);
    CHECK(Open({File("plain")}).Run() == Silence);
    CHECK_FALSE(AreFileApisANSI());
    SetFileApisToANSI();
    CHECK(Snapshot() == before);

    CHECK(Open({Path("alone\\\xe9")}).Run() == Silence);
    CHECK_FALSE(Exists("alone\\\u00e9"));
}

TEST_CASE_FIXTURE(TSandbox, "a link to a folder is removed, and never walked")
{
    File("outside\\file");
    Folder("tree");
    const TStringList links{LinkToFolder("link", "outside"), LinkToFolder("tree\\link", "outside")};
    const TSnapshot before = Snapshot();
    // Wine cannot remove a link, so the attempts are what there is to see.
    TStringList removed;
    const auto hook = HOOK(RemoveDirectoryA, [&](auto Real, const char* Name) {
        removed.push_back(Name);
        return Real(Name);
    });
    const auto ui = Open({links[0], Path("tree")});
    TStringList expected{links[0], links[1], Path("tree")};
    SUBCASE("with subfolders") {}
    SUBCASE("without")
    {
        ui.Toggle(ui.SubDirs);
        std::erase(expected, links[1]);
    }
    CHECK(ui.Run() == Silence);
    CHECK(removed == expected);
    CHECK(Snapshot() == before);
}

TEST_CASE_FIXTURE(TSandbox, "a drive's root is emptied, and no warning comes of its staying")
{
    File("drive\\sub\\file");
    const std::string root = MapDrive("drive");
    // Wine would remove the folder that stands for the drive.
    const auto held = Hold("drive", FILE_SHARE_READ | FILE_SHARE_WRITE);
    const auto ui = Open({root});
    CHECK(ui.Captions() == TStringList{""});
    CHECK(ui.Run() == Silence);
    CHECK(Names() == TStringList{"drive"});
}
