#include "tests/dialog/Fixture.h"

namespace {

// The method, the pass count with a '*' when it can be edited, and the two options.
std::string ChoicesOf(const TDialogDriver& Ui)
{
    CHECK(IsWindowEnabled(Ui.Passes) == IsWindowEnabled(Ui.Arrows));
    return std::to_string(Ui.MethodIndex()) + ' ' + TextOf(Ui.Passes) +
           (IsWindowEnabled(Ui.Passes) ? "*" : "") + (Ui.Ticked(Ui.Warning) ? " warn" : "") +
           (Ui.Ticked(Ui.SubDirs) ? " sub" : "");
}

} // namespace

TEST_CASE_FIXTURE(TSandbox, "the first close writes the defaults")
{
    const auto ui = Open();
    CHECK(ChoicesOf(ui) == "6 3 warn sub");
    CHECK(ui.Dismiss().empty());
    CHECK(ReadSettings() ==
          "[Settings]\r\nWipeMethod=6\r\nPassesCount=3\r\nROWarning=1\r\nSubFolders=1\r\n");
}

TEST_CASE_FIXTURE(TSandbox, "the choices are stored as typed, among whatever else the file holds")
{
    WriteSettings("subfolders=1\nOther=kept");
    const auto ui = Open();
    ui.PickMethod(2);
    ui.Toggle(ui.Warning);
    ui.Toggle(ui.SubDirs);
    SendMessageA(ui.Dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ui.Passes), TRUE);
    std::string stored = "99";
    SUBCASE("out of range")
    {
        ui.TypePasses("99");
    }
    SUBCASE("no integer")
    {
        ui.TypePasses("-");
        stored = "1";
    }
    PostMessageA(ui.Dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(ui.Finish().empty());
    CHECK(ReadSettings() == "[Settings]\r\nsubfolders=0\r\nOther=kept\r\nWipeMethod=2\r\n"
                            "PassesCount=" +
                                stored + "\r\nROWarning=0\r\n");
}

TEST_CASE("stored settings are restored, and damaged ones made sound")
{
    const std::pair<std::string, std::string> cases[] = {
        {"WipeMethod=2\nPassesCount=5\nROWarning=0", "2 5* sub"},
        {"WipeMethod=$3\nPassesCount=99\nSubFolders=0", "3 7* warn"},
        {"WipeMethod=0\nPassesCount=-4\nROWarning=5\nSubFolders=no", "0 1 warn sub"},
        {"WipeMethod=8\nPassesCount=2", "8 2 warn sub"},
        {"WipeMethod=12\nPassesCount=10", "12 10 warn sub"},
        {"WipeMethod=13\nPassesCount=33", "13 33 warn sub"},
        {"WipeMethod=14\nPassesCount=1", "14 35 warn sub"},
        {"WipeMethod=15", "6 3 warn sub"},
        {"WipeMethod=-1\nPassesCount=", "6 3 warn sub"},
    };
    for (const auto& [lines, choices] : cases) {
        const TSandbox sandbox;
        sandbox.WriteSettings(lines);
        CHECK(ChoicesOf(Open()) == choices);
    }
}

TEST_CASE_FIXTURE(TSandbox, "each method brings its pass count")
{
    const auto ui = Open();
    const char* counts[] = {"1", "1", "1*", "1*", "3",  "3",  "3", "5",
                            "7", "7", "7",  "7",  "10", "33", "35"};
    REQUIRE(SendMessageA(ui.Method, CB_GETCOUNT, 0, 0) == std::ssize(counts));
    for (int method = 14; method >= 0; --method) {
        ui.PickMethod(method);
        CHECK(ChoicesOf(ui) == std::to_string(method) + ' ' + counts[method] + " warn sub");
    }
}

TEST_CASE_FIXTURE(TSandbox, "a failed write is shown in the error box, and the dialog still goes")
{
    SetShellFolder("AppData", File("no folder"));
    const auto ui = Open();
    ui.Press(ui.Cancel);
    const auto box = ui.AwaitBox();
    CHECK(box.Title == "Error");
    CHECK(box.Text == "Unable to write to " + Path(R"(no folder\Tarnveld\Purgix\config.ini.)"));
    CHECK(ui.Finish().size() == 1);
    CHECK_FALSE(IsWindow(ui.Dialog));
}

TEST_CASE_FIXTURE(TSandbox, "without its settings the dialog opens unticked, and deletes nothing")
{
    SetShellFolder("AppData", "abc", REG_DWORD);
    const std::string error = "Invalid data type for 'AppData'.";
    const auto ui = Open({File("a")});
    const auto box = ui.AwaitBox();
    CHECK(box.Text == error);
    ui.Answer(box, IDOK);
    WaitUntil("the dialog", [&] { return IsWindowVisible(ui.Dialog); });
    CHECK(ui.Ticks() == std::vector{0});
    ui.Tick(0, true); // But there is no method to wipe with.
    CHECK(ui.Run() == TStringList{FailureWarning, error});
    CHECK(Read("a") == "secret");
}
