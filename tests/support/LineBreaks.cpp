/*
 * Finds badly broken lines by laying out the labels under a root and looking at the two ends of
 * each laid-out line. The layout's runs are first joined back into whole lines, and these are then
 * matched against two lists of marks. An empty result means that no bad break was found.
 */
#include "tests/support/LineBreaks.h"

#include <string_view>

#include "platform/render/TextLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// The marks as UTF-8, so a line's first and last characters are compared as bytes.
const std::vector<std::string_view> NEVER_START = {"、", "。", "，", "．", "：", "；", "！", "？", "）", "」", "』",
    "】", "》", "〉", "”", "’", "ー", "っ", "ゃ", "ゅ", "ょ", "ッ", "ャ", "ュ", "ョ", "ァ", "ィ", "ゥ", "ェ", "ォ",
    "…"};
const std::vector<std::string_view> NEVER_END = {"（", "「", "『", "【", "《", "〈", "“", "‘"};

bool StartsWithAny(std::string_view line, const std::vector<std::string_view>& marks)
{
    for (std::string_view mark : marks) {
        if (line.starts_with(mark)) {
            return true;
        }
    }
    return false;
}

bool EndsWithAny(std::string_view line, const std::vector<std::string_view>& marks)
{
    for (std::string_view mark : marks) {
        if (line.ends_with(mark)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> BadLineBreaks(const GameObject& root)
{
    std::vector<std::string> found;
    for (Text* text : root.GetComponentsInChildren<Text>()) {
        const float width = text->Transform()->Size().x;
        const auto corners = text->Transform()->ScreenCorners();
        // Without a width the scale below would divide by zero.
        if (text->GetText().empty() || width <= 0) {
            continue;
        }
        // The scale is the width on screen over the label's own width: 300 pixels for a width of
        // 200 gives 1.5.
        const TextLayout& layout = text->Layout((corners[2].x - corners[0].x) / width);
        std::vector<std::string> lines(layout.Lines().size());
        for (const TextRun& run : layout.Runs()) {
            // A line may consist of several runs, and only its outer ends matter, not the seams
            // between runs.
            lines[run.line] += run.text;
        }
        for (const std::string& line : lines) {
            if (StartsWithAny(line, NEVER_START) || EndsWithAny(line, NEVER_END)) {
                found.push_back(text->GameObject()->Name() + ": " + line);
            }
        }
    }
    return found;
}
