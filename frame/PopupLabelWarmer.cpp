/*
 * Walks a popup's template tree once, gathers the labels it opens with, and warms them one per
 * posted step. The list sits behind a shared pointer that each queued step hands to the next, so
 * it lives until the last label is done and no caller has to keep it.
 */
#include "frame/PopupLabelWarmer.h"

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localisation/LocalizeManager.h"
#include "platform/core/EnumNames.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/render/FontStyle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

using nlohmann::json;

namespace {

struct Label {
    std::string text;
    int fontSize = 0;
    FontStyle style = FontStyle::Normal;
    bool richText = true;
};

const json* ComponentOfType(const json& node, const char* type)
{
    if (!node.contains("components") || !node["components"].is_array()) {
        return nullptr;
    }
    for (const auto& component : node["components"]) {
        if (component.is_object() && component.value("type", "") == type) {
            return &component;
        }
    }
    return nullptr;
}

// The text a label starts with: its text id's in the interface language, else its own.
std::string TextOf(const json& node, const json& text)
{
    // A localised label does not fall back to its own text: a missing id, or a result equal to
    // NO_ID_TEXT, gives an empty string, which Collect leaves out.
    if (const json* localized = ComponentOfType(node, "TextLocalizeController")) {
        const auto id = localized->find("textName");
        if (id == localized->end() || !id->is_string()) {
            return "";
        }
        std::string shown = LocalizeManager::GetText(id->get<std::string>());
        return shown == LocalizeManager::NO_ID_TEXT ? "" : shown;
    }
    const auto own = text.find("text");
    return own != text.end() && own->is_string() ? own->get<std::string>() : "";
}

void Collect(const json& node, std::vector<Label>& labels)
{
    // An inactive object ends the walk for its whole subtree, as its children are hidden with it.
    // An object without the flag counts as active.
    if (!node.is_object() || node.value("active", true) != true) {
        return;
    }
    if (const json* text = ComponentOfType(node, "Text")) {
        Label label;
        label.text = TextOf(node, *text);
        // A label that fits at best fit's largest size is laid out at it first.
        const bool bestFit = text->value("bestFit", false) == true;
        // With bestFit on, maxSize 40 and fontSize 28, the label is warmed at 40; with bestFit
        // off, at 28.
        const auto size = text->find(bestFit ? "maxSize" : "fontSize");
        // A missing or non-numeric size becomes 0, and the check below then skips the label.
        label.fontSize = size != text->end() && size->is_number() ? size->get<int>() : 0;
        if (const auto style = text->find("fontStyle"); style != text->end() && style->is_string()) {
            label.style = EnumFromName<FontStyle>(style->get<std::string>()).value_or(FontStyle::Normal);
        }
        label.richText = text->value("richText", true) == true;
        if (!label.text.empty() && label.fontSize > 0) {
            labels.push_back(std::move(label));
        }
    }
    if (node.contains("children") && node["children"].is_array()) {
        for (const auto& child : node["children"]) {
            Collect(child, labels);
        }
    }
}

// One label, then the next in the next frame: each costs a glyph's rasterising per
// character the first time, which the idle frames of a screen spread.
void WarmFrom(std::shared_ptr<const std::vector<Label>> labels, std::size_t next)
{
    if (next >= labels->size()) {
        return;
    }
    const Label& label = (*labels)[next];
    // The scale is worked out anew for each label, so those left after a window resize are warmed
    // at the new scale.
    Text::Warm(label.text, label.fontSize, label.style, label.richText,
        Canvas::ScaleFactorFor(Screen::Width(), Screen::Height()));
    MainThreadQueue::Post([labels, next] { WarmFrom(labels, next + 1); });
}

} // namespace

void PopupLabelWarmer::WarmShown(const json& tree)
{
    auto labels = std::make_shared<std::vector<Label>>();
    Collect(tree, *labels);
    // Even the first label goes through the queue; an empty list ends at that first step.
    MainThreadQueue::Post([labels] { WarmFrom(labels, 0); });
}
