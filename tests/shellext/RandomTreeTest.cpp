#include "tests/shellext/Library.h"

#include <algorithm>
#include <random>

namespace {

struct TChoices {
    bool SubFolders, Asks, Declines;
};

// A random tree under "t", and a model of what a run may and must do to each of its entries.
class TRandomTree : public TSandbox {
public:
    enum class TKind { File, ReadOnlyFile, Folder, Link };

    struct TNode {
        std::string Name;
        TKind Kind;
        bool Obstacle; // Its name is beyond 8 bits, or it is held open.
        std::vector<TNode> Children;
    };

    explicit TRandomTree(unsigned Seed) : Random(Seed), Rough(Seed % 2)
    {
        File("outside\\file");
        Rows = Grow("t", 0);
    }

    bool OneIn(unsigned Count) { return Random() % Count == 0; }

    // Takes the rows in the dialog's order, which only the dialog's captions can tell.
    const TNode& RowFor(const std::string& Caption) const
    {
        const std::string name = Caption == "?" ? "\u0101" : Caption;
        return *std::ranges::find(Rows, "t\\" + name, &TNode::Name);
    }

    // Notes what has to go, and what may. Answers whether the user's choice leaves nothing of it.
    bool Doom(const TNode& Node, const TChoices& Choices, bool Inner)
    {
        const bool folder = Node.Kind == TKind::Folder || Node.Kind == TKind::Link;
        if (folder && Inner && !Choices.SubFolders)
            return false;
        if (Node.Kind == TKind::ReadOnlyFile && Choices.Asks && Choices.Declines && !Node.Obstacle)
            return false;
        if (Node.Obstacle) {
            Blocked = true;
            return false;
        }
        bool whole = Node.Kind != TKind::Link; // Wine cannot remove a link.
        for (const TNode& child : Node.Children)
            whole &= Doom(child, Choices, true);
        if (whole)
            Doomed.push_back(Node.Name);
        return whole;
    }

    std::vector<TNode> Rows;
    TStringList ToHold, Doomed;
    bool Blocked = false;

private:
    std::vector<TNode> Grow(const std::string& Parent, int Depth)
    {
        Folder(Parent);
        std::vector<TNode> nodes;
        for (const std::string own : {"a", "b", "x", "plan.txt", "aaa", "\u0101", "x.", "x "}) {
            const bool inexact = own == "\u0101" || own == "x." || own == "x ";
            if (inexact ? !Rough || !OneIn(4) : OneIn(3) && own != "a")
                continue;
            TNode& node = nodes.emplace_back(Parent + '\\' + own, TKind::File, inexact);
            if (Depth < 3 && OneIn(3)) {
                node.Kind = TKind::Folder;
                node.Children = Grow(node.Name, Depth + 1);
            } else if (Parent.find_first_not_of("\\abtx") == std::string::npos && !inexact &&
                       OneIn(8)) {
                node.Kind = TKind::Link;
                LinkToFolder(node.Name, "outside");
            } else {
                MakeFile(node);
            }
        }
        return nodes;
    }

    void MakeFile(TNode& Node)
    {
        DWORD attributes = OneIn(5) ? FILE_ATTRIBUTE_HIDDEN : 0;
        if (OneIn(6)) {
            Node.Kind = TKind::ReadOnlyFile;
            attributes |= FILE_ATTRIBUTE_READONLY;
        } else if (Rough && OneIn(10)) {
            Node.Obstacle = true;
            ToHold.push_back(Node.Name);
        }
        File(Node.Name, Node.Name + std::string(Random() % 50'000, 'x'), attributes);
    }

    std::mt19937 Random;
    const bool Rough; // Only every other tree has obstacles, so that many runs end unwarned.
};

} // namespace

TEST_CASE_FIXTURE(TLibrary, "in random trees just what was ticked goes, or else the warning comes")
{
    int warned = 0, unwarned = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        CAPTURE(seed);
        TRandomTree tree(seed);
        TSandbox::TSnapshot expected = tree.Snapshot();
        std::vector<TKernelHandle> held;
        for (const std::string& name : tree.ToHold)
            held.push_back(
                tree.Hold(name, tree.OneIn(2) ? FILE_SHARE_READ | FILE_SHARE_DELETE : 0));
        TWidePaths paths;
        for (const auto& row : tree.Rows)
            paths.push_back(tree.WidePath(row.Name));

        const TChoices choices{!tree.OneIn(4), tree.OneIn(2), tree.OneIn(2)};
        tree.WriteSettings("SubFolders=" + std::to_string(choices.SubFolders) +
                           "\nROWarning=" + std::to_string(choices.Asks));
        const auto ui = Open(paths);
        ui.PickMethod(seed % 12);
        for (int row = 0; const std::string& caption : ui.Captions()) {
            const bool ticked = !tree.OneIn(3);
            ui.Tick(row++, ticked);
            if (ticked)
                tree.Doom(tree.RowFor(caption), choices, false);
        }
        const auto warnings =
            std::ranges::count(ui.Run(choices.Declines ? IDCANCEL : IDOK), FailureWarning);
        held.clear();

        CHECK(warnings == (tree.Blocked ? 1 : 0));
        ++(warnings ? warned : unwarned);
        for (const std::string& name : tree.Doomed)
            expected.erase(name);
        CHECK(tree.Snapshot() == expected);
    }
    CHECK(warned > 10);
    CHECK(unwarned > 10);
}
