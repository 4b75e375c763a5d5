/*
 * Takes screenshots and judges them by rules instead of by a reference picture. The picture checks
 * work on pixels: one counts distinct colours, the other searches an object's screen box for its
 * colour. The language check reads no pixels; it compares the labels' strings with the text tables
 * of the languages. A failed check names what it found, with the object's path where there is one.
 */
#include "tests/support/ShotCheck.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "localisation/LocalizeCsvParser.h"
#include "localisation/LocalizeManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Rounding and the edges of glyphs and shapes blend a little into what lies under them.
constexpr int CHANNEL_TOLERANCE = 12;

// Walks up through the parents and puts each name in front, so the path starts at the topmost
// object.
std::string PathOf(const GameObject& object)
{
    std::string path = object.Name();
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
        path = o->Name() + "/" + path;
    }
    return path;
}

// A pixel where the colour, with its alpha, lies over whatever is under it.
bool Shows(Color32 pixel, const Color& colour)
{
    // What lies underneath can add between nothing and (1 - alpha) * 255 to the colour's own
    // share. At alpha 0.5 a full channel accepts 115.5 and up, and an empty one accepts up to
    // 139.5; at alpha 1 only the tolerance is left.
    const auto within = [&](std::uint8_t got, float want) {
        const float low = colour.a * want * 255 - CHANNEL_TOLERANCE;
        const float high = colour.a * want * 255 + (1 - colour.a) * 255 + CHANNEL_TOLERANCE;
        return got >= low && got <= high;
    };
    return within(pixel.r, colour.r) && within(pixel.g, colour.g) && within(pixel.b, colour.b);
}

} // namespace

Pixels ShotCheck::Take(HeadlessApp& app, const std::filesystem::path& name)
{
    // The folder is fixed in the source tree, so a second picture of the same name goes to the
    // same path.
    const auto dir = std::filesystem::path(BRIMVALE_TEST_SOURCE_DIR) / "build" / "screenshots";
    std::filesystem::create_directories(dir);
    app.Screenshot(dir / name);
    return Pixels::Load(dir / name);
}

::testing::AssertionResult ShotCheck::NotBlank(const Pixels& picture)
{
    if (picture.IsEmpty()) {
        return ::testing::AssertionFailure() << "the picture is empty";
    }
    std::set<std::uint32_t> colours;
    // Every second pixel in both directions is enough to count colours and costs a quarter of the
    // work.
    for (int y = 0; y < picture.Height(); y += 2) {
        for (int x = 0; x < picture.Width(); x += 2) {
            const Color32 c = picture.At(x, y);
            // Alpha is left out, so pixels that differ only in alpha count as one colour.
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    }
    // A drawn screen has shapes and anti-aliased text; a blank one a fill or two.
    if (colours.size() < 16) {
        return ::testing::AssertionFailure() << "the picture holds only " << colours.size() << " colours";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShotCheck::ShowsColourOf(const Pixels& picture, const GameObject& object)
{
    auto* graphic = object.GetComponent<Graphic>();
    if (!graphic || !object.ActiveInHierarchy()) {
        return ::testing::AssertionFailure() << PathOf(object) << " draws nothing";
    }
    const Color colour = graphic->DrawColor(1);
    // Below half its strength a colour says too little about what lies under it.
    if (colour.a < 0.5f) {
        return ::testing::AssertionFailure() << PathOf(object) << " is too faint to find";
    }
    const auto corners = object.Transform()->ScreenCorners();
    // The extremes of all corners give an upright box around the object, whatever order or turn
    // the corners have.
    float left = corners[0].x;
    float right = left;
    float top = corners[0].y;
    float bottom = top;
    for (const auto& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    // The box is cut to the picture, and the far edges are exclusive: a right edge at 100.4 gives
    // 101, so column 100 is still searched. An object wholly outside the picture leaves an empty
    // range and ends in the failure below.
    const int x0 = std::max(0, static_cast<int>(left));
    const int x1 = std::min(picture.Width(), static_cast<int>(right) + 1);
    const int y0 = std::max(0, static_cast<int>(top));
    const int y1 = std::min(picture.Height(), static_cast<int>(bottom) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // One matching pixel is enough, since glyphs or a child on top may leave little of the
            // colour to see.
            if (Shows(picture.At(x, y), colour)) {
                return ::testing::AssertionSuccess();
            }
        }
    }
    const Color32 want = colour.ToColor32();
    return ::testing::AssertionFailure() << PathOf(object) << " shows no pixel of its colour #" << std::hex
                                         << (want.r << 16 | want.g << 8 | want.b) << " at alpha " << colour.a
                                         << " in its box";
}

::testing::AssertionResult ShotCheck::ReadsInLanguage(const GameObject& root)
{
    const EnumLanguageSetting now = LocalizeManager::GetNowSetting();
    LocalizeCsvParser parser;
    // Maps each text to all the languages that write it that way, because the same word can stand
    // in several tables.
    std::map<std::string, std::set<EnumLanguageSetting>> languagesOf;
    for (const auto& [language, name] : EnumNames<EnumLanguageSetting>::Members) {
        for (const auto& [id, text] : parser.GetTextDictionary(language)) {
            if (!text.empty()) {
                languagesOf[text].insert(language);
            }
        }
    }
    std::string foreign;
    int own = 0;
    for (Text* label : root.GetComponentsInChildren<Text>()) {
        const auto found = languagesOf.find(label->GetText());
        // Texts that are in no table, such as a number or a name, say nothing about the language.
        if (found == languagesOf.end()) {
            continue;
        }
        if (!found->second.contains(now)) {
            foreign += "\n  " + PathOf(*label->GameObject()) + ": " + label->GetText();
        } else if (found->second.size() == 1) {
            // Only a text of a single language proves which one is in use. A word shared by two
            // languages passes as not foreign but is not counted.
            ++own;
        }
    }
    if (!foreign.empty()) {
        return ::testing::AssertionFailure() << "labels in another language than " << EnumToName(now) << ":" << foreign;
    }
    // Without this, a root with no labels, or with only shared or unknown texts, would pass
    // although nothing was shown.
    if (own == 0) {
        return ::testing::AssertionFailure()
            << "no label under " << PathOf(root) << " reads a text of " << EnumToName(now) << " alone";
    }
    return ::testing::AssertionSuccess();
}
