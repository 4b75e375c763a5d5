/*
 * Checks the components that put localised texts and pictures on widgets. The tests run on a
 * two-row table and an in-memory language source set to English, so a widget starts with its
 * English text and follows when LocalizeManager::ChangeSetting is called. The text tests mostly
 * build their object through Label, which returns the widget together with its controller, and
 * then compare what the widget shows. The manager is static state shared by the objects of a test,
 * so a test that switches the language has to switch it back before it expects English again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TextTableFixture.h"
#include "localisation/ImageLocalizeController.h"
#include "localisation/LanguageSettingStub.h"
#include "localisation/LocalizeComponents.h"
#include "localisation/LocalizeManager.h"
#include "localisation/MeshTextLocalizeController.h"
#include "localisation/RichTextCanvasLocalizeController.h"
#include "localisation/RichTextLocalizeController.h"
#include "localisation/TextLocalizeController.h"
#include "platform/core/FrameLoop.h"
#include "platform/render/Pixels.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/TemplateError.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiComponents.h"

namespace {

// Row 92 reads differently in each language, so a label that kept its old text after a change
// can't pass. Row 70 gives ChangeTextName a second text to move to.
const std::string TABLE = "id\tname\ten\tja\tzh\n"
                          "70\tLABEL_NICKNAME_ANONYMOUS\tAnonymous\tTokumei\tNiming\n"
                          "92\tLABEL_NO_INTERNET\tNo internet\tインターネットなし\t没有网络\n";

class LocalizeComponentsTest : public TextTableFixture {
protected:
    void SetUp() override
    {
        // The base creates the folder that WriteTable writes into, so it has to run first.
        TextTableFixture::SetUp();
        WriteTable(TABLE);
        FrameLoop::UseVirtualClock();
        // The stub holds the language in place of the stored preference, so the tests start in
        // English whatever the system language is.
        LocalizeManager::SetNowSetting(std::make_shared<LanguageSettingStub>(EnumLanguageSetting::English));
        // The template test names its component types as strings, so both sets are registered
        // before it builds anything.
        UiComponents::Register();
        LocalizeComponents::Register();
    }

    // A label of widget kind W with its controller, on an object under `parent`.
    template <typename W, typename C>
    std::pair<W*, C*> Label(const std::string& textName, GameObject* parent = nullptr)
    {
        GameObject* o = GameObject::Create("Label", parent);
        // The widget goes on first, so that it is already there when the controller wakes and
        // draws.
        W* widget = o->AddComponent<W>();
        // The controller's fields come before it wakes, as a template sets them.
        o->SetActive(false);
        C* controller = o->AddComponent<C>();
        controller->textName = textName;
        // Activation makes the controller draw: callers read the widget's text right after this,
        // without running a frame.
        o->SetActive(true);
        return {widget, controller};
    }

    static std::shared_ptr<Sprite> Picture(const std::string& name)
    {
        // The pixels don't matter. The tests compare pointers, so sprites of the same size are
        // still told apart.
        return std::make_shared<Sprite>(name, Texture::FromPixels(Pixels(2, 2)));
    }
};

// Needs a label on row 92 and English as the current language. It leaves the language at Chinese,
// so a caller that checks another label has to set English again first.
template <typename W, typename C>
void ExpectFollowsTheLanguage(std::pair<W*, C*> label)
{
    auto [widget, controller] = label;
    EXPECT_EQ(widget->GetText(), "No internet");
    // The controller's GetText returns the widget it writes to, not the string shown.
    EXPECT_EQ(controller->GetText(), widget);
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese);
    EXPECT_EQ(widget->GetText(), "インターネットなし");
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Chinese);
    EXPECT_EQ(widget->GetText(), "没有网络");
}

} // namespace

TEST_F(LocalizeComponentsTest, EveryTextKindShowsItsTextAndFollowsTheLanguage)
{
    ExpectFollowsTheLanguage(Label<Text, TextLocalizeController>("LABEL_NO_INTERNET"));
    // The helper ended in Chinese; without this the next label would wake with the Chinese text
    // and fail its first check.
    LocalizeManager::ChangeSetting(EnumLanguageSetting::English);
    ExpectFollowsTheLanguage(Label<TextMesh, MeshTextLocalizeController>("LABEL_NO_INTERNET"));
    LocalizeManager::ChangeSetting(EnumLanguageSetting::English);
    ExpectFollowsTheLanguage(Label<RichTextLabel, RichTextLocalizeController>("LABEL_NO_INTERNET"));
    LocalizeManager::ChangeSetting(EnumLanguageSetting::English);
    ExpectFollowsTheLanguage(Label<CanvasRichTextLabel, RichTextCanvasLocalizeController>("LABEL_NO_INTERNET"));
}

TEST_F(LocalizeComponentsTest, NamesAreLookedUpLikeTheManagerDoes)
{
    struct Case {
        std::string textName;
        std::string shown;
    };
    // An empty name and an unknown one both show the manager's error text rather than a blank
    // label. Letter case is ignored, and a name made of digits is taken as the id, so "92" finds
    // the same row as LABEL_NO_INTERNET.
    for (const Case& c : {Case{"", "error: no id"}, Case{"label_no_internet", "No internet"}, Case{"92", "No internet"},
             Case{"NOT_A_TEXT", "error: no id"}}) {
        SCOPED_TRACE(c.textName);
        auto [text, controller] = Label<Text, TextLocalizeController>(c.textName);
        EXPECT_EQ(text->GetText(), c.shown);
    }
}

TEST_F(LocalizeComponentsTest, ChangingTheNameDrawsAtOnce)
{
    auto [text, controller] = Label<Text, TextLocalizeController>("LABEL_NO_INTERNET");
    // The enum overload writes the member's name into textName as a string, so the field and the
    // shown text agree.
    controller->ChangeTextName(EnumLocalizeName::LABEL_NICKNAME_ANONYMOUS);
    EXPECT_EQ(controller->textName, "LABEL_NICKNAME_ANONYMOUS");
    EXPECT_EQ(text->GetText(), "Anonymous");
    controller->ChangeTextName(std::string("label_no_internet"));
    EXPECT_EQ(text->GetText(), "No internet");
}

TEST_F(LocalizeComponentsTest, AHiddenComponentMissesTheChangeAndCatchesUpWhenShown)
{
    GameObject* popup = GameObject::Create("Popup");
    auto [text, controller] = Label<Text, TextLocalizeController>("LABEL_NO_INTERNET", popup);
    // It is the parent that gets hidden, yet the controller below it stops following the language
    // too.
    popup->SetActive(false);
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese);
    EXPECT_EQ(text->GetText(), "No internet");
    // A text that the table doesn't have shows whether anything drew: a redraw by the hidden
    // controller would have replaced it with the Chinese one.
    text->SetText("stale");
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Chinese);
    EXPECT_EQ(text->GetText(), "stale");
    // Showing the popup redraws in the current language, so the label goes straight to Chinese;
    // the Japanese step that it missed is not replayed.
    popup->SetActive(true);
    EXPECT_EQ(text->GetText(), "没有网络");
}

TEST_F(LocalizeComponentsTest, ADestroyedComponentHasLeftTheObservers)
{
    auto [text, controller] = Label<Text, TextLocalizeController>("LABEL_NO_INTERNET");
    GameObject::Destroy(text->GameObject());
    // The frame lets a destruction that is put off until then happen before the language changes.
    FrameLoop::RunFrame();
    // Telling a freed observer would crash or scribble; nothing may be left to tell.
    auto [other, otherController] = Label<Text, TextLocalizeController>("LABEL_NO_INTERNET");
    // The second label shows that the notice still reaches the observers that remain.
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese);
    EXPECT_EQ(other->GetText(), "インターネットなし");
}

TEST_F(LocalizeComponentsTest, PictureFollowsTheLanguageAndTheFirstEntryWins)
{
    auto english = Picture("en");
    auto japanese = Picture("ja");
    auto japaneseLater = Picture("ja2");
    GameObject* o = GameObject::Create("Title");
    Image* image = o->AddComponent<Image>();
    o->SetActive(false);
    auto* controller = o->AddComponent<ImageLocalizeController>();
    // Two entries carry Japanese. The first match is taken, so japaneseLater must not appear.
    controller->spriteToLocalize = {{EnumLanguageSetting::English, english}, {EnumLanguageSetting::Japanese, japanese},
        {EnumLanguageSetting::Japanese, japaneseLater}};
    o->SetActive(true);

    EXPECT_EQ(image->GetSprite(), english);
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese);
    EXPECT_EQ(image->GetSprite(), japanese);
    // No entry for Chinese: no picture.
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Chinese);
    EXPECT_EQ(image->GetSprite(), nullptr);

    // The lookup by string wants the member's name in its exact letter case, unlike the text
    // names: "japanese" finds nothing. A language without an entry gives null, not the English
    // sprite.
    EXPECT_EQ(controller->SelectSpriteLocalize("Japanese"), japanese);
    EXPECT_EQ(controller->SelectSpriteLocalize("japanese"), nullptr);
    EXPECT_EQ(controller->SelectSpriteLocalize("Chinese"), nullptr);
}

TEST_F(LocalizeComponentsTest, APictureComponentWithoutAnImageDrawsNothing)
{
    GameObject* o = GameObject::Create("Bare");
    // The object is active and has no Image, so both ShowImage and the language change meet an
    // empty imageToLocalize and must get by without it.
    auto* controller = o->AddComponent<ImageLocalizeController>();
    controller->spriteToLocalize = {{EnumLanguageSetting::English, Picture("en")}};
    controller->ShowImage();
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Japanese);
    EXPECT_FALSE(controller->imageToLocalize);
}

TEST_F(LocalizeComponentsTest, TemplatesSetTheFields)
{
    // A template names a sprite by its path under the assets folder without the extension, so
    // Sprites/TitleEn is read from assets/Sprites/TitleEn.png. The files must exist before the
    // build, which fails on a sprite that it can't find.
    std::filesystem::create_directories(root / "assets" / "Sprites");
    Pixels(4, 4).SavePng(root / "assets" / "Sprites" / "TitleEn.png");
    Pixels(4, 4).SavePng(root / "assets" / "Sprites" / "TitleJa.png");
    auto built = Templates::BuildFromText(R"({"name": "Screen", "children": [
        {"name": "Label", "components": [{"type": "Text"}, {"type": "TextLocalizeController", "textName": "label_no_internet"}]},
        {"name": "Title", "components": [{"type": "Image"}, {"type": "ImageLocalizeController", "spriteToLocalize": [
            {"localizeName": "English", "localizeSprite": "Sprites/TitleEn"},
            {"localizeName": "Japanese", "localizeSprite": "Sprites/TitleJa"}]}]}]})",
        "Screen.json");
    // The build hands over a tree that is not in the scene yet. It is moved into Attach, and the
    // label and picture are read after that.
    GameObject* screen = GameObject::Attach(std::move(built));
    EXPECT_EQ(screen->Find("Label")->GetComponent<Text>()->GetText(), "No internet");
    auto* image = screen->Find("Title")->GetComponent<Image>();
    // Without this, the null check after the change to Chinese would also pass for a picture that
    // was never set.
    ASSERT_TRUE(image->GetSprite());
    LocalizeManager::ChangeSetting(EnumLanguageSetting::Chinese);
    EXPECT_EQ(image->GetSprite(), nullptr);

    // A language name that is not a member fails the build, instead of leaving an entry that
    // matches nothing.
    EXPECT_THROW(Templates::BuildFromText(R"({"name": "Bad", "components": [{"type": "ImageLocalizeController",
        "spriteToLocalize": [{"localizeName": "Klingon", "localizeSprite": "Sprites/TitleEn"}]}]})",
                     "Bad.json"),
        TemplateError);
    // The missing sprite is reported while building, not at the moment when English has to be
    // shown.
    EXPECT_THROW(Templates::BuildFromText(R"({"name": "Bad", "components": [{"type": "ImageLocalizeController",
        "spriteToLocalize": [{"localizeName": "English", "localizeSprite": "Sprites/Missing"}]}]})",
                     "Bad.json"),
        TemplateError);
}
