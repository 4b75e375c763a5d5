/*
 * Moves a selector over the chosen segment and keeps that segment hidden beneath it. Awake gives
 * the selector and the segments their way back to the group; a tap then arrives in Data, which
 * slides the selector and calls the listeners, while Set jumps there silently. Both paths share
 * prevToggle, the segment now hidden, and show it again before hiding the next.
 */
#include "frame/FilterBtnGroup.h"

#include "frame/ComponentExtensions.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Text.h"

namespace {

RectTransform* RectOf(const FilterBtn& segment) { return segment.rect ? segment.rect.Get() : segment.Transform(); }

} // namespace

void FilterBtnGroup::Awake()
{
    if (toggleSelect) {
        toggleSelect->SetToggleGroup(this, Lifetime());
    }
    for (auto& segment : toggleBtns) {
        if (segment) {
            segment->SetToggleGroup(this, Lifetime());
        }
    }
}

void FilterBtnGroup::AddListener(std::function<void(FilterBtnGroup*, const std::string&)> listener)
{
    _listeners.push_back(std::move(listener));
}

// Copies the text alone, and does nothing unless the selector and both labels are there.
void FilterBtnGroup::TakeLabel(const FilterBtn& segment)
{
    if (toggleSelect && toggleSelect->toggleTxt && segment.toggleTxt) {
        toggleSelect->toggleTxt->SetText(segment.toggleTxt->GetText());
    }
}

// Null hides none of the live segments.
void FilterBtnGroup::ShowOnly(FilterBtn* hidden)
{
    for (auto& segment : toggleBtns) {
        ComponentExtensions::SetActive(segment, segment.Get() != hidden);
    }
}

void FilterBtnGroup::Set(const std::string& value)
{
    for (auto& segment : toggleBtns) {
        if (segment && segment->Value() == value) {
            toggleStart = segment;
            break;
        }
    }
    // A slide still running would carry the selector away from the new choice.
    _slide.Kill();
    // Shown before the new choice is hidden, so choosing the same segment again still ends with it
    // hidden.
    ComponentExtensions::SetActive(prevToggle, true);
    for (auto& segment : toggleBtns) {
        if (segment) {
            segment->SetState(false);
        }
    }
    FilterBtn* start = toggleStart.Get();
    // With nothing to choose, the segments stay at rest and the selector, its label and prevToggle
    // keep what they had.
    if (!start) {
        return;
    }
    TakeLabel(*start);
    if (toggleSelect) {
        // The anchored position is copied as it is, so the two line up only if they are laid out
        // in the same parent with the same anchors.
        RectOf(*toggleSelect)->SetAnchoredPosition(RectOf(*start)->AnchoredPosition());
    }
    prevToggle = start;
    ComponentExtensions::SetActive(start, false);
}

void FilterBtnGroup::Data(FilterBtn* next, std::string value)
{
    // The selector is a segment too, but a tap on it repeats the choice already made: nothing
    // moves and no listener runs.
    if (!next || next == toggleSelect.Get()) {
        return;
    }
    ComponentExtensions::SetActive(prevToggle, true);
    ComponentExtensions::SetActive(next, false);
    TakeLabel(*next);
    if (toggleSelect) {
        // A tap during the last slide ends it where it stands; its ending would
        // otherwise hide the segment it was headed for beside the new one.
        _slide.Kill();
        _slide = TweenExtensions::AnchorPosTo(RectOf(*toggleSelect), RectOf(*next)->AnchoredPosition(), SLIDE_SECONDS);
        // Looks up prevToggle when the slide ends rather than capturing it; by then it names the
        // segment slid to. The token guards the captured this.
        _slide.OnComplete([this, life = Lifetime()] {
            if (!life.expired()) {
                ShowOnly(prevToggle.Get());
            }
        });
    }
    prevToggle = next;
    // A copy, because a listener may call AddListener and so move the vector's storage under the
    // loop. One added this way first hears the next tap.
    auto listeners = _listeners;
    for (auto& listener : listeners) {
        listener(this, value);
    }
}

void FilterBtnGroup::ReadFields(FieldReader& fields) { BRIMVALE_FIELDS(fields, toggleSelect, toggleStart, toggleBtns); }
