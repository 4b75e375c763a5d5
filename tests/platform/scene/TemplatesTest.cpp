/*
 * Builds object trees from JSON templates and checks what they hold: rects, component fields,
 * references between objects, pictures, text files and assets from a loader. The fixture writes
 * the files into a temporary packaged folder and registers two small components whose fields show
 * what was bound. Failing templates are run as a table of cases, each giving the words its error
 * must contain. The last tests cover reading ahead, where a worker reads files and the main thread
 * takes the results only when its queue is drained; they wait for the worker and drain in separate
 * steps to put a build, a file change or a folder change in between.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"
#include "platform/render/Pixels.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReadAheadQueue.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TemplateError.h"
#include "platform/scene/Templates.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// A component whose fields point at other objects of its template.
class Wiring : public Component {
public:
    // A path in the template fills this with the object at that path.
    Handle<::GameObject> target;
    // The same kind of path, but bound to the Wiring component on the object found; an object
    // without one is an error.
    Handle<Wiring> peer;
    std::vector<Handle<::GameObject>> list;
    float speed = 0;
    std::string label;
    // Not bound from the template; Awake records here whether target was already filled in.
    bool targetSeenAtAwake = false;

    // Binds each listed member under its own name, so renaming a member also renames its key in
    // the templates.
    void ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, target, peer, list, speed, label); }

protected:
    void Awake() override { targetSeenAtAwake = static_cast<bool>(target); }
};

// A component that cannot do without its part.
class Needs : public Component {
public:
    Handle<::GameObject> part;

    // Unlike the plain binding, leaving out a field listed here is an error that names it as
    // missing.
    void ReadFields(FieldReader& fields) { BRIMVALE_REQUIRED_FIELDS(fields, part); }
};

// Registers Wiring and Needs under the names that the templates give as "type"; a type name with
// no registration fails the build.
class TemplatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::UseVirtualClock();
        Paths::SetPackagedDataPath(dir.Path());
        UiComponents::Register();
        ComponentRegistry::Register<Wiring>("Wiring");
        ComponentRegistry::Register<Needs>("Needs");
    }

    void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories((dir.Path() / path).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a build reads it.
        std::ofstream(dir.Path() / (path + ".json")) << text;
    }

    TempDir dir;
};

TEST_F(TemplatesTest, BuildsTheTreeAndResolvesReferencesBeforeAwake)
{
    // The root refers to objects further down the tree, so its references cannot be resolved while
    // the root alone exists. These paths start at the root's children and leave out the root's own
    // name.
    Write("Prefabs/Screen/Sample", R"({
        "name": "Sample",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "scale": [2, 2]},
        "components": [{"type": "Wiring", "target": "Panel/Deep", "peer": "Panel", "list": ["", "Panel"], "speed": 1.5}],
        "children": [
            {"name": "Panel", "active": false, "rect": {"pivot": [0, 1], "anchoredPosition": [10, -20], "rotation": 90},
             "components": [{"type": "Wiring", "label": "inner"}],
             "children": [{"name": "Deep"}]}
        ]
    })");
    auto* parent = GameObject::Create("Parent");
    GameObject* root = Templates::Instantiate("Prefabs/Screen/Sample", parent);

    ASSERT_EQ(root->Parent(), parent);
    EXPECT_EQ(root->Name(), "Sample");
    // The template gives two numbers for the scale, and z stays 1.
    EXPECT_EQ(root->Transform()->LocalScale(), (Vector3{2, 2, 1}));
    GameObject* panel = root->Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(panel->Transform()->Pivot(), (Vector2{0, 1}));
    EXPECT_EQ(panel->Transform()->AnchoredPosition(), (Vector2{10, -20}));
    EXPECT_EQ(panel->Transform()->LocalRotation(), 90);

    auto* wiring = root->GetComponent<Wiring>();
    EXPECT_EQ(wiring->target.Get(), root->Find("Panel/Deep"));
    // "Panel" names an object, yet the handle gets the Wiring component on it, because the field's
    // type decides what is looked up.
    EXPECT_EQ(wiring->peer.Get(), panel->GetComponent<Wiring>());
    ASSERT_EQ(wiring->list.size(), 2u);
    EXPECT_EQ(wiring->list[0].Get(), root);
    EXPECT_EQ(wiring->list[1].Get(), panel);
    EXPECT_EQ(wiring->speed, 1.5f);
    // The target lies two levels below, so the whole tree has to be built and the handles filled
    // before the first Awake runs.
    EXPECT_TRUE(wiring->targetSeenAtAwake);
    EXPECT_EQ(panel->GetComponent<Wiring>()->label, "inner");

    // Each instantiation is a new tree.
    EXPECT_NE(Templates::Instantiate("Prefabs/Screen/Sample", parent), root);
    // Both instances were attached to the parent that was passed in, the second beside the first.
    EXPECT_EQ(parent->ChildCount(), 2u);
}

TEST_F(TemplatesTest, OwnObjectPathsKeepAnIncludedPiecesWiringWhereverItSits)
{
    // A path that begins with "./" starts at the object holding the component, and "../" starts at
    // its parent. Part reaches its own child by going up and down again, which works only if both
    // steps are followed.
    Write("Prefabs/Piece", R"({
        "name": "Piece",
        "components": [{"type": "Wiring", "target": "./Part/Deep", "peer": "./", "list": ["./Part"]}],
        "children": [{"name": "Part", "components": [{"type": "Wiring", "target": "../Part/Deep", "peer": "../"}],
                      "children": [{"name": "Deep"}]}]
    })");
    // The piece sits two levels below the host's root, once under its own name and once renamed,
    // so a path counted from the host's root or using the piece's name would miss.
    Write("Prefabs/Screen/Host", R"({
        "name": "Host",
        "children": [{"name": "Column", "children": [{"include": "Piece"}, {"include": "Piece", "name": "Second"}]}]
    })");
    GameObject* host = Templates::Instantiate("Prefabs/Screen/Host");
    for (const char* path : {"Column/Piece", "Column/Second"}) {
        GameObject* piece = host->Find(path);
        ASSERT_NE(piece, nullptr) << path;
        auto* wiring = piece->GetComponent<Wiring>();
        EXPECT_EQ(wiring->target.Get(), piece->Find("Part/Deep")) << path;
        // With nothing after it, "./" is the object itself, so the component refers to itself.
        EXPECT_EQ(wiring->peer.Get(), wiring) << path;
        ASSERT_EQ(wiring->list.size(), 1u);
        EXPECT_EQ(wiring->list[0].Get(), piece->Find("Part")) << path;
        auto* inner = piece->Find("Part")->GetComponent<Wiring>();
        EXPECT_EQ(inner->target.Get(), piece->Find("Part/Deep")) << path;
        // From Part, "../" leads to the piece's root, so this is the outer component.
        EXPECT_EQ(inner->peer.Get(), wiring) << path;
    }
    // Alone, the piece is its own root and the same paths hold.
    GameObject* alone = Templates::Instantiate("Prefabs/Piece");
    EXPECT_EQ(alone->GetComponent<Wiring>()->target.Get(), alone->Find("Part/Deep"));
}

// A template is read and expanded once, then each build starts from the kept tree: the
// overrides of an include land on every build, and another packaged folder is read afresh.
TEST_F(TemplatesTest, EachBuildOfAKeptTemplateIsWholeAndAMovedFolderIsReadAfresh)
{
    Write("Prefabs/Piece", R"({"name": "Piece", "components": [{"type": "Wiring", "label": "plain"}]})");
    Write("Prefabs/Screen/Host", R"({"name": "Host", "children": [
        {"include": "Piece", "name": "First", "set": {":Wiring.label": "first"}},
        {"include": "Piece", "name": "Second"}]})");
    // The first pass reads and expands the files, the second starts from the kept tree. The
    // override must be there in both, and must not spread to the sibling made from the same piece.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        auto host = Templates::Build("Prefabs/Screen/Host");
        ASSERT_NE(host->Find("First"), nullptr);
        EXPECT_EQ(host->Find("First")->GetComponent<Wiring>()->label, "first");
        EXPECT_EQ(host->Find("Second")->GetComponent<Wiring>()->label, "plain");
    }
    TempDir other;
    std::filesystem::create_directories(other.Path() / "Prefabs/Screen");
    // The same template path as in the first folder, so a tree kept by path alone would wrongly
    // give "Host" below.
    std::ofstream(other.Path() / "Prefabs/Screen/Host.json") << R"({"name": "Moved"})";
    Paths::SetPackagedDataPath(other.Path());
    EXPECT_EQ(Templates::Build("Prefabs/Screen/Host")->Name(), "Moved");
    Paths::SetPackagedDataPath(dir.Path());
    // Going back gives the first folder's template again, so the result follows the folder in
    // force at the time of the build.
    EXPECT_EQ(Templates::Build("Prefabs/Screen/Host")->Name(), "Host");
}

TEST_F(TemplatesTest, LoadsPicturesAndTextAssetsByPath)
{
    Pixels png(8, 4, Color32{10, 20, 30, 255});
    std::filesystem::create_directories(dir / "Sprites");
    png.SavePng(dir / "Sprites/Box.png");
    std::ofstream(dir / "Sprites/Dot.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="6" height="6"><circle cx="3" cy="3" r="3" fill="red"/></svg>)";
    std::filesystem::create_directories(dir / "TextAsset");
    std::ofstream(dir / "TextAsset/Notes.txt") << "hello";
    // The same component class under a second type name, here with a reader function of its own in
    // place of ReadFields. The label receives the contents of the text file, not its path.
    ComponentRegistry::Register<Wiring>("Notes", [](Wiring& w, FieldReader& f) { w.label = f.TextAsset("notes"); });
    // A sprite is given either as a plain path or as an object with a path and a border. Neither
    // has an extension, though Box is a PNG and Dot an SVG.
    Write("Prefabs/Pictures", R"({"name": "P", "children": [
        {"name": "Box", "components": [{"type": "Image", "sprite": {"path": "Sprites/Box", "border": [2, 1, 2, 1]}, "imageType": "Sliced"}]},
        {"name": "Dot", "components": [{"type": "Image", "sprite": "Sprites/Dot"}, {"type": "Notes", "notes": "TextAsset/Notes"}]}]})");
    GameObject* root = Templates::Instantiate("Prefabs/Pictures");
    auto* box = root->Find("Box")->GetComponent<Image>();
    ASSERT_TRUE(box->GetSprite());
    EXPECT_EQ(box->GetSprite()->Width(), 8);
    EXPECT_EQ(box->GetSprite()->Border().left, 2);
    EXPECT_EQ(box->ImageType(), Image::Type::Sliced);
    auto* dot = root->Find("Dot")->GetComponent<Image>();
    ASSERT_TRUE(dot->GetSprite());
    EXPECT_EQ(dot->GetSprite()->Height(), 6);
    EXPECT_EQ(root->Find("Dot")->GetComponent<Wiring>()->label, "hello");
    // The pixels are decoded at the first use, at the size the file declared.
    const Texture& boxTexture = box->GetSprite()->GetTexture();
    ASSERT_TRUE(boxTexture);
    EXPECT_EQ(boxTexture.Width(), 8);
    // The last column and row of the 8 x 4 picture, so the pixels were decoded to their far
    // corner; 30 is the blue the picture was filled with.
    EXPECT_EQ(boxTexture.GetPixels().At(7, 3).b, 30);
    EXPECT_EQ(dot->GetSprite()->GetTexture().Height(), 6);
}

// A picture whose header is sound but whose pixels are not builds, with the size it
// declares, and draws nothing once its decoding fails, saying so once.
TEST_F(TemplatesTest, APictureThatFailsToDecodeAtItsFirstDrawIsLoggedOnceAndStaysEmpty)
{
    std::filesystem::create_directories(dir / "Sprites");
    Pixels(8, 4, Color32{10, 20, 30, 255}).SavePng(dir / "Sprites/Whole.png");
    std::ifstream in(dir / "Sprites/Whole.png", std::ios::binary);
    // A PNG opens with an 8-byte signature and a 25-byte header chunk (4 length, 4 type, 13 data,
    // 4 checksum). Cutting at 33 therefore keeps the declared size of 8 x 4 and drops every pixel.
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The signature and the header chunk, then no image data.
    std::ofstream(dir / "Sprites/Torn.png", std::ios::binary) << bytes.substr(0, 33) << "torn";
    Write("Prefabs/Torn", R"({"name": "T", "components": [{"type": "Image", "sprite": "Sprites/Torn"}]})");
    // In place before the build, so that an error logged while building would be seen as well.
    LogCapture log;
    auto* image = Templates::Instantiate("Prefabs/Torn")->GetComponent<Image>();
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->Width(), 8);
    // Building needed only the header, so nothing has failed yet.
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FALSE(image->GetSprite()->GetTexture());
    // The second call must not try again: the failure is remembered, and the log below holds one
    // error for the two calls.
    EXPECT_FALSE(image->GetSprite()->GetTexture());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Sprites/Torn.png"), std::string::npos) << log.Errors()[0];
    // The declared width of 8 is given up once decoding has failed.
    EXPECT_EQ(image->GetSprite()->Width(), 0);
}

// A component with a field of each kind that binds by name, and its own defaults.
class Tunables : public Component {
public:
    int count = 7;
    bool on = true;
    std::string word = "keep";
    Color tint{0.5f, 0.5f, 0.5f, 1};
    Color32 edge{1, 2, 3, 4};
    Ease ease = Ease::OutBack;
    // One entry by default against two in the template, which shows whether a list is replaced or
    // added to.
    std::vector<Color> states{Color{1, 0, 0, 1}};
    // A plain pointer is bound by path just as a Handle is, and stays null when the field is left
    // out.
    Wiring* wiring = nullptr;

    void ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, count, on, word, tint, edge, ease, states, wiring); }
};

TEST_F(TemplatesTest, BoundFieldsAreReadByTheirNamesAndLeftOutOnesKeepTheComponentsValues)
{
    ComponentRegistry::Register<Tunables>("Tunables");
    // A colour can be four numbers or a hex text with alpha, and an ease is given by its name. The
    // root sets every field, while Left sets none.
    Write("Prefabs/Tunables", R"({"name": "Set", "components": [
        {"type": "Tunables", "count": 3, "on": false, "word": "new", "tint": [0, 0, 1, 1], "edge": "#FF0000FF",
         "ease": "Linear", "states": [[0, 1, 0, 1], [0, 0, 0, 0]], "wiring": "Left"}],
        "children": [{"name": "Left", "components": [{"type": "Tunables"}, {"type": "Wiring"}]}]})");
    GameObject* root = Templates::Instantiate("Prefabs/Tunables");

    auto* set = root->GetComponent<Tunables>();
    EXPECT_EQ(set->count, 3);
    EXPECT_FALSE(set->on);
    EXPECT_EQ(set->word, "new");
    EXPECT_EQ(set->tint, (Color{0, 0, 1, 1}));
    EXPECT_EQ(set->edge, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(set->ease, Ease::Linear);
    // Exactly the two entries of the template: the default red one is gone.
    EXPECT_EQ(set->states, (std::vector<Color>{Color{0, 1, 0, 1}, Color{0, 0, 0, 0}}));
    EXPECT_EQ(set->wiring, root->Find("Left")->GetComponent<Wiring>());

    // A component made on its own, attached to no object, gives the expected values, so changing a
    // default above needs no change here.
    const Tunables defaults;
    auto* left = root->Find("Left")->GetComponent<Tunables>();
    EXPECT_EQ(left->count, defaults.count);
    EXPECT_EQ(left->on, defaults.on);
    EXPECT_EQ(left->word, defaults.word);
    EXPECT_EQ(left->tint, defaults.tint);
    EXPECT_EQ(left->edge, defaults.edge);
    EXPECT_EQ(left->ease, defaults.ease);
    EXPECT_EQ(left->states, defaults.states);
    EXPECT_EQ(left->wiring, nullptr);
}

// Has no base class and no registration of its own; only the loader installed for this type makes
// it an asset.
struct Clip {
    std::string name;
};

// Has no ReadFields, so the function given at registration is what fills the clip.
class ClipUser : public Component {
public:
    std::shared_ptr<Clip> clip;
};

TEST_F(TemplatesTest, AssetsComeFromTheirModulesLoader)
{
    ComponentRegistry::Register<ClipUser>(
        "ClipUser", [](ClipUser& c, FieldReader& f) { c.clip = f.Asset<Clip>("clip"); });
    Write("Prefabs/Sound", R"({"name": "S", "components": [{"type": "ClipUser", "clip": "SfxClick"}]})");
    // Has to come before the loader is set below: with a loader installed the clip would be found
    // and nothing would throw.
    EXPECT_THROW(Templates::Instantiate("Prefabs/Sound"), TemplateError) << "no loader installed";

    AssetLoader<Clip>::Set([](std::string_view name) {
        if (name != "SfxClick") {
            // An ordinary exception from a loader reaches the caller as a TemplateError, with the
            // object, component and field put before its text.
            throw std::runtime_error("no clip " + std::string(name));
        }
        return std::make_shared<Clip>(Clip{std::string(name)});
    });
    EXPECT_EQ(Templates::Instantiate("Prefabs/Sound")->GetComponent<ClipUser>()->clip->name, "SfxClick");

    Write("Prefabs/Missing", R"({"name": "S", "components": [{"type": "ClipUser", "clip": "Nope"}]})");
    try {
        Templates::Instantiate("Prefabs/Missing");
        FAIL();
    } catch (const TemplateError& e) {
        // Object, component and field, then the loader's own words.
        EXPECT_NE(std::string(e.what()).find("S: ClipUser.clip: no clip Nope"), std::string::npos) << e.what();
    }
}

// A tree of objects, each the only child of the one before.
std::string Chain(int depth)
{
    // Chain(2) gives N0 holding N1 holding one unnamed object: depth counts the named levels, and
    // the innermost "{}" comes on top of them.
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "N)" + std::to_string(i) + R"(", "children": [)";
    }
    text += "{}";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

TEST_F(TemplatesTest, NestingBeyondAnyRealFileIsRefusedNamingTheFile)
{
    // Code that calls itself once for each level could run out of stack at this depth, so the
    // nesting has to be refused before it is followed to the end.
    const int depth = 200000;
    // Here the object tree is shallow and a single field's value is deep, which a limit on
    // children alone would let through.
    const std::string value = R"({"name": "R", "components": [{"type": "Wiring", "speed": )" + std::string(depth, '[') +
        std::string(depth, ']') + "}]}";
    for (const auto& [name, text] : {std::pair{"children", Chain(depth)}, std::pair{"a field value", value}}) {
        try {
            Templates::BuildFromText(text, "assets/Prefabs/Deep.json");
            ADD_FAILURE() << name << ": no error";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find("assets/Prefabs/Deep.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
        }
    }

    // A deep but plausible tree still builds.
    auto root = Templates::BuildFromText(Chain(100), "plausible");
    // The root is N0, so the path starts at N1.
    EXPECT_NE(root->Find("N1/N2/N3/N4/N5"), nullptr);
}

// One row of the table below: what to write as the template and what its error has to say.
struct BadTemplate {
    const char* name;
    const char* json; // null: no file at all
    // All of these must appear in the message, in any order.
    std::vector<std::string> mentions;
};

// gtest finds this by the argument's type and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const BadTemplate& b, std::ostream* os) { *os << b.name; }

// Combines the fixture with a parameter, so each case gets its own SetUp and temporary folder.
class BadTemplates : public TemplatesTest, public testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplates, FailNamingTheFileAndTheField)
{
    const auto& bad = GetParam();
    // With no text nothing is written, and the build meets a missing file.
    if (bad.json) {
        Write("Prefabs/Bad", bad.json);
    }
    std::filesystem::create_directories(dir / "Sprites");
    // Present in every case, though only the one with the RawImage names it: the file is found,
    // but its contents are no picture.
    std::ofstream(dir / "Sprites/Broken.png") << "not a picture";
    try {
        Templates::Instantiate("Prefabs/Bad");
        FAIL() << "no error";
    } catch (const TemplateError& e) {
        const std::string message = e.what();
        // The packaged folder appears as "assets" in messages, whatever its place on disk.
        EXPECT_NE(message.find("assets/Prefabs/Bad.json"), std::string::npos) << message;
        for (const auto& part : bad.mentions) {
            EXPECT_NE(message.find(part), std::string::npos) << message << " should mention " << part;
        }
    }
    // Nothing of a failed template is left in the scene.
    EXPECT_TRUE(SceneManager::GetActiveScene().RootObjects().empty());
}

// The number cases fail at different limits. 1e400 exceeds a double, so the JSON itself is
// refused; -1e300 is a valid double but no float; 1e39 is just past the largest float, about
// 3.4e38; and 10000000000 exceeds a 32-bit int, which ends at 2147483647. The function at the end
// turns each case's name into part of the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadTemplates,
    testing::Values(BadTemplate{"MissingFile", nullptr, {"no such template"}},
        BadTemplate{"NotJson", "{\"name\": ", {"not valid JSON"}},
        BadTemplate{"UnknownComponent",
            R"({"name": "R", "children": [{"name": "C", "components": [{"type": "Nope"}]}]})",
            {"R/C", "unknown component \"Nope\""}},
        BadTemplate{"WrongFieldType", R"({"name": "R", "components": [{"type": "Wiring", "speed": "fast"}]})",
            {"Wiring.speed", "expected a number", "\"fast\""}},
        BadTemplate{"UnknownField", R"({"name": "R", "components": [{"type": "Wiring", "sped": 1}]})",
            {"Wiring.sped", "unknown field"}},
        BadTemplate{
            "MissingRequiredField", R"({"name": "R", "components": [{"type": "Needs"}]})", {"Needs.part", "missing"}},
        BadTemplate{"BrokenPath", R"({"name": "R", "components": [{"type": "Wiring", "target": "Panel/Gone"}]})",
            {"Wiring.target", "Panel/Gone"}},
        BadTemplate{"BrokenOwnObjectPath",
            R"({"name": "R", "children": [{"name": "C", "components": [{"type": "Wiring", "target": "./Gone"}]}]})",
            {"Wiring.target", "./Gone"}},
        BadTemplate{"OwnObjectPathAboveTheRoot",
            R"({"name": "R", "components": [{"type": "Wiring", "target": "../"}]})", {"Wiring.target", "../"}},
        BadTemplate{"PathToAnObjectWithoutTheComponent",
            R"({"name": "R", "components": [{"type": "Wiring", "peer": "Plain"}], "children": [{"name": "Plain"}]})",
            {"Wiring.peer", "has no such component"}},
        BadTemplate{"BadRectField", R"({"name": "R", "children": [{"name": "C", "rect": {"pivot": [1]}}]})",
            {"R/C.rect.pivot", "expected [x, y]"}},
        BadTemplate{"RootField", R"({"name": "R", "components": [{"type": "Wiring", "label": 3}]})",
            {"R: Wiring.label", "expected a text"}},
        BadTemplate{"MissingSprite", R"({"name": "R", "components": [{"type": "Image", "sprite": "Sprites/None"}]})",
            {"Image.sprite", "Sprites/None"}},
        BadTemplate{"RectNotAnObject", R"({"name": "R", "children": [{"name": "C", "rect": [0, 0]}]})",
            {"R/C.rect", "expected an object"}},
        BadTemplate{"WholeNumberOutOfRange",
            R"({"name": "R", "components": [{"type": "Text", "fontSize": 10000000000}]})", {"Text.fontSize"}},
        BadTemplate{"NumberBeyondJson", R"({"name": "R", "components": [{"type": "Wiring", "speed": 1e400}]})",
            {"not valid JSON", "1e400"}},
        BadTemplate{"NumberBeyondAFloat", R"({"name": "R", "components": [{"type": "Wiring", "speed": -1e300}]})",
            {"Wiring.speed", "in range"}},
        BadTemplate{"VectorBeyondAFloat", R"({"name": "R", "children": [{"name": "C", "rect": {"pivot": [0, 1e39]}}]})",
            {"R/C.rect.pivot"}},
        BadTemplate{"UnreadablePicture",
            R"({"name": "R", "components": [{"type": "RawImage", "texture": "Sprites/Broken"}]})",
            {"R: RawImage", "Broken"}}),
    [](const testing::TestParamInfo<BadTemplate>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// What a worker read ahead reaches the main thread; pictures a template names follow
// from there.
void PreparedArrive()
{
    // The first round delivers the template, and only then are its pictures asked for; the second
    // round delivers their pixels. Within a round the wait comes first, since draining earlier
    // could miss a result still being read.
    for (int hop = 0; hop < 2; ++hop) {
        ReadAheadQueue::Get().WaitIdle();
        MainThreadQueue::Drain();
    }
}

int SpriteWidth(GameObject& root, const std::string& path)
{
    // Asks the texture and not the sprite, because a sprite knows its declared width before any
    // pixel is decoded.
    return root.Find(path)->GetComponent<Image>()->GetSprite()->GetTexture().Width();
}

} // namespace

// A prepared template and its pictures are read on a worker: once they arrived, the
// first build needs neither file any more.
TEST_F(TemplatesTest, APreparedTemplateBuildsFromWhatWasReadAheadWithItsPicturesDecoded)
{
    std::filesystem::create_directories(dir / "Sprites");
    Pixels(8, 4, Color32{10, 20, 30, 255}).SavePng(dir / "Sprites/Box.png");
    Write("Prefabs/Popup/Ahead", R"({"name": "Ahead", "children": [
        {"name": "Box", "components": [{"type": "Image", "sprite": {"path": "Sprites/Box", "border": [1, 1, 1, 1]}}]}]})");
    std::vector<std::string> arrived;
    // The callback runs during the drain and receives the tree as JSON, so the list it fills has
    // to outlive that call.
    Templates::Prepare("Prefabs/Popup/Ahead", [&](const nlohmann::json& tree) { arrived.push_back(tree["name"]); });
    PreparedArrive();
    EXPECT_EQ(arrived, std::vector<std::string>{"Ahead"});
    // With both files gone, the build and the first use of the picture can succeed only from what
    // was read ahead.
    std::filesystem::remove(dir / "Prefabs/Popup/Ahead.json");
    std::filesystem::remove(dir / "Sprites/Box.png");

    LogCapture log;
    auto ahead = Templates::Build("Prefabs/Popup/Ahead");
    EXPECT_EQ(ahead->Name(), "Ahead");
    EXPECT_EQ(SpriteWidth(*ahead, "Box"), 8);
    // A failed attempt to decode the removed picture would have been logged here.
    EXPECT_TRUE(log.Errors().empty());
}

// A result that comes back after a build read the template itself, or a second request
// for one in flight or kept, changes nothing: the tree the build read stays, and nobody
// hears of the late one.
TEST_F(TemplatesTest, APreparedTreeArrivingLateOrAskedForTwiceChangesNothing)
{
    int arrived = 0;
    const auto count = [&](const nlohmann::json&) { ++arrived; };
    Write("Prefabs/Popup/Late", R"({"name": "Before"})");
    Templates::Prepare("Prefabs/Popup/Late", count);
    // The worker has finished with "Before", but nothing is drained, so the result is still
    // waiting for the main thread when the next lines run.
    ReadAheadQueue::Get().WaitIdle();
    Templates::Prepare("Prefabs/Popup/Late", count);
    Write("Prefabs/Popup/Late", R"({"name": "After"})");
    // The build does not wait for the undelivered result; it reads the file as it is now.
    EXPECT_EQ(Templates::Build("Prefabs/Popup/Late")->Name(), "After");
    PreparedArrive();
    // The late "Before" was drained in between and did not replace the tree that the build kept.
    EXPECT_EQ(Templates::Build("Prefabs/Popup/Late")->Name(), "After");

    // This time the template is already kept, so the request has nothing to deliver.
    Templates::Prepare("Prefabs/Popup/Late", count);
    PreparedArrive();
    EXPECT_EQ(Templates::Build("Prefabs/Popup/Late")->Name(), "After");
    // Three requests and no call: the first two were overtaken by the build, the third came after
    // it.
    EXPECT_EQ(arrived, 0);
}

// A template prepared in one packaged folder is not built in the next: the new folder's
// template and pictures are read afresh, and the old folder keeps its own.
TEST_F(TemplatesTest, APreparedTemplateOfAFolderSinceChangedIsReadAfreshInTheNewOne)
{
    // Both folders hold the same paths with different contents. The names Old and New tell the
    // templates apart, and the widths 8 and 2 the pictures.
    std::filesystem::create_directories(dir / "Sprites");
    Pixels(8, 4, Color32{10, 20, 30, 255}).SavePng(dir / "Sprites/Box.png");
    Write("Prefabs/Popup/Moved", R"({"name": "Old", "components": [{"type": "Image", "sprite": "Sprites/Box"}]})");
    TempDir other;
    std::filesystem::create_directories(other / "Sprites");
    std::filesystem::create_directories(other / "Prefabs/Popup");
    Pixels(2, 2, Color32{200, 20, 30, 255}).SavePng(other / "Sprites/Box.png");
    std::ofstream(other / "Prefabs/Popup/Moved.json")
        << R"({"name": "New", "components": [{"type": "Image", "sprite": "Sprites/Box"}]})";

    Templates::Prepare("Prefabs/Popup/Moved");
    ReadAheadQueue::Get().WaitIdle();
    // Changed between the worker's reading and the delivery, so the result arriving next belongs
    // to a folder no longer in force.
    Paths::SetPackagedDataPath(other.Path());
    PreparedArrive();
    auto moved = Templates::Build("Prefabs/Popup/Moved");
    EXPECT_EQ(moved->Name(), "New");
    // The sprite's path is the same in both folders, so 2 shows that the pixels read for the old
    // one were not used.
    EXPECT_EQ(moved->GetComponent<Image>()->GetSprite()->GetTexture().Width(), 2);

    Paths::SetPackagedDataPath(dir.Path());
    EXPECT_EQ(Templates::Build("Prefabs/Popup/Moved")->Name(), "Old");
}

// A template that cannot be read ahead is left to the build, which names what is wrong.
TEST_F(TemplatesTest, APreparedTemplateThatCannotBeReadFailsAtItsBuildAsBefore)
{
    Write("Prefabs/Popup/Broken", R"({"name": )");
    // The first path is never written and the second holds JSON that breaks off after a key.
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"Prefabs/Popup/Missing", "assets/Prefabs/Popup/Missing.json: no such template"},
        {"Prefabs/Popup/Broken", "assets/Prefabs/Popup/Broken.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Outside the try, so an exception from preparing or draining would end the test: a failed
        // read must stay quiet until the build.
        Templates::Prepare(c.path);
        PreparedArrive();
        try {
            Templates::Build(c.path);
            ADD_FAILURE() << "built";
        } catch (const TemplateError& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.error));
        }
    }
}

// A picture decoded on the main thread before the worker's pixels came back keeps what it
// decoded: here the file changed in between.
TEST_F(TemplatesTest, APictureDecodedBeforeItsPreparedPixelsArriveKeepsItsOwn)
{
    std::filesystem::create_directories(dir / "Sprites");
    Pixels(8, 4, Color32{10, 20, 30, 255}).SavePng(dir / "Sprites/Box.png");
    // The worker decodes the 8-wide picture, and the wait without a drain leaves its pixels
    // undelivered.
    Sprite::Prepare("Sprites/Box");
    ReadAheadQueue::Get().WaitIdle();
    Pixels(3, 3, Color32{10, 20, 30, 255}).SavePng(dir / "Sprites/Box.png");
    auto box = Sprite::Load("Sprites/Box");
    // The first use decodes on the main thread from the file as it is now, which gives 3 and not
    // the worker's 8.
    EXPECT_EQ(box->GetTexture().Width(), 3);
    PreparedArrive();
    EXPECT_EQ(box->GetTexture().Width(), 3);
    // The late pixels are not kept aside for the next load either.
    EXPECT_EQ(Sprite::Load("Sprites/Box")->GetTexture().Width(), 3);
}
