/*
 * Opens each popup that has a pair of buttons in the booted app, once per language, and checks
 * that both labels have text, fit on one line and end up at the same font size. ScaleOf gives the
 * scale at which a label is on screen, and the label's layout at that scale is what gets measured.
 * Each popup is hidden before the next one is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/PopupConfirmEmpty.h"
#include "frame/PopupManager.h"
#include "localisation/LocalizeManager.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessApp.h"

namespace {

// The label paths are relative to the popup's own root, since some popups have a Panel in between
// and others do not.
struct Pair {
    const char* name;
    const char* folder;
    const char* left;
    const char* right;
};

// Window pixels per reference unit at the label.
float ScaleOf(Text& label)
{
    // Corners 0 and 2 lie diagonally opposite. A label 200 units wide that spans 300 pixels gives
    // 1.5.
    const auto corners = label.Transform()->ScreenCorners();
    return (corners[2].x - corners[0].x) / label.Transform()->Size().x;
}

} // namespace

// Two buttons side by side carry their labels at one size, each on one line in its box,
// whichever language makes one of them the longer.
TEST(ButtonPairs, ShareOneLabelSizeInEveryLanguage)
{
    const Pair pairs[] = {
        {"PopupRemindFirst", PopupManager::POPUP_FOLDER, "Panel/NoButton/Label", "Panel/OkButton/Label"},
        {"PopupRemindSubsequent", PopupManager::POPUP_FOLDER, "Panel/NoButton/Label", "Panel/OkButton/Label"},
        {"PopupShowHasRank", "Prefabs/Popup/result", "NoButton/Label", "OkButton/Label"},
        {"ConfirmViewYesNo", PopupManager::CONFIRM_FOLDER, "NoButton/Label", "OkButton/Label"},
    };
    HeadlessApp app;
    ASSERT_TRUE(app.RunToFirstScreen());
    for (auto language : {EnumLanguageSetting::English, EnumLanguageSetting::Japanese, EnumLanguageSetting::Chinese}) {
        LocalizeManager::ChangeSetting(language);
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(std::string(pair.name) + " in " + std::to_string(static_cast<int>(language)));
            GameObject* popup = PopupManager::Show(pair.name, pair.folder);
            ASSERT_NE(popup, nullptr);
            // A popup with this component gets its texts from the caller, so its labels have to be
            // filled here before they are measured.
            if (auto* dialog = popup->GetComponent<PopupConfirmEmpty>()) {
                dialog->Show(EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_TEXT,
                    EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_YES_TEXT,
                    EnumLocalizeName::CONFIRM_TUTORIAL_CONFIRM_NO_TEXT, {}, {});
            }
            app.RunFor(0.5);
            const std::string root = "PopupCanvas/" + std::string(pair.name) + "/";
            std::vector<int> sizes;
            for (const char* path : {pair.left, pair.right}) {
                Text* label = app.Find(root + path)->GetComponent<Text>();
                ASSERT_FALSE(label->GetText().empty()) << path;
                const float scale = ScaleOf(*label);
                const TextLayout& layout = label->Layout(scale);
                EXPECT_EQ(layout.Lines().size(), 1u) << path;
                // Half a pixel is allowed for rounding: 120.4 passes in a box of 120, 120.6 does
                // not.
                EXPECT_LE(layout.ContentSize().x, layout.BoxSize().x + 0.5f) << path;
                sizes.push_back(layout.FontSize());
            }
            EXPECT_EQ(sizes[0], sizes[1]);
            PopupManager::Hide();
            app.RunFrames(2);
        }
    }
}
