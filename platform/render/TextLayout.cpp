/*
 * Turns a string and its settings into lines and runs with positions inside a box. The text is
 * parsed into styled spans and cut once into atoms, the smallest pieces a line is built from.
 * Laying out then measures those atoms at one font size, fills lines greedily, cuts overlong ones
 * if asked, and places the result. Best fit repeats the laying out at several sizes over the same
 * atoms and keeps none of the trials. Each trial leaves notes in the builder that the fit test
 * reads, so a layout has to be tested before the next one is made.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/RichText.h"

namespace {

// Slack for comparing sums of float widths and heights, so that text exactly as wide as its box
// does not wrap from rounding.
constexpr float EPSILON = 0.01f;

// Decodes one code point and moves past it; a stray byte stands for itself.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    // The index must be below the size on entry. It moves on by at least one byte, which is what
    // ends the callers' loops.
    unsigned char c = static_cast<unsigned char>(s[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is read as one byte, so the loop below stays
    // inside the view.
    if (i + length > s.size()) {
        length = 1;
    }
    // The lead byte gives its low bits and each following byte six more: E3 81 82 starts as 3,
    // becomes 0xC1, then 0x3042.
    char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < length; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += length;
    return cp;
}

// Scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t cp)
{
    return (cp >= 0x2E80 && cp <= 0x303F) || (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) ||
        (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
        (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
        (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Closing brackets and quotes, stops, small kana and the marks that lengthen or repeat
// a sound never start a line.
bool NeverStartsLine(char32_t cp)
{
    static constexpr std::u32string_view MARKS = U"、。，．：；！？）］｝」』】〕〗〙〛〉》｠｣”’〞〟"
                                                 U"ーゝゞヽヾ々〻・…‥～〜゛゜‼⁇⁈⁉"
                                                 U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                                                 U"ㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿｧｨｩｪｫｯｬｭｮ"
                                                 U".,!?:;)]}%";
    return MARKS.find(cp) != std::u32string_view::npos;
}

// Opening brackets and quotes never end a line.
bool NeverEndsLine(char32_t cp)
{
    static constexpr std::u32string_view MARKS = U"（［｛「『【〔〖〘〚〈《｟｢“‘〝([{";
    return MARKS.find(cp) != std::u32string_view::npos;
}

// One such character anywhere makes the whole text count as Japanese, see SplitIntoAtoms.
// Half-width katakana count too.
bool IsKana(char32_t cp)
{
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF66 && cp <= 0xFF9F);
}

// What a Japanese word is made of. Japanese has no spaces, but its scripts show where
// words meet: a run of kanji or of katakana is one word, and kana that follow it (its
// endings and particles) belong to it. Chinese, written in one script, may break
// between any two characters.
enum class Script {
    Kanji,
    Katakana,
    Hiragana,
    Latin,
    Other
};

Script ScriptOf(char32_t cp)
{
    // This test must come before the katakana one: ヶ lies inside the katakana range but joins
    // words the way kanji do.
    if ((cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0x20000 && cp <= 0x2FFFF) || cp == U'々' || cp == U'〆' || cp == U'ヶ') {
        return Script::Kanji;
    }
    // The long vowel mark ー lies just past the end of the range, so it is named on its own; the
    // middle dot between them stays Other.
    if ((cp >= 0x30A1 && cp <= 0x30FA) || cp == U'ー' || (cp >= 0x31F0 && cp <= 0x31FF) ||
        (cp >= 0xFF66 && cp <= 0xFF9F)) {
        return Script::Katakana;
    }
    if (cp >= 0x3041 && cp <= 0x309F) {
        return Script::Hiragana;
    }
    // Digits and the percent sign count as Latin, so that a number holds on to the kanji or kana
    // after it.
    if ((cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z') || cp == U'%') {
        return Script::Latin;
    }
    return Script::Other;
}

// Whether a line may not break between two neighbouring characters of a Japanese text.
bool InsideJapaneseWord(Script before, Script after)
{
    // The answer hangs on the later character. 私は東京へ行く may break as 私は, 東京へ, 行く: hiragana clings
    // to what precedes it, while a kanji after hiragana starts a new word. Between kanji and
    // katakana a line may break, but 第3回 holds together, since Latin joins kanji on both sides.
    switch (after) {
    case Script::Hiragana: return before != Script::Other;
    case Script::Kanji:
    case Script::Katakana: return before == after || before == Script::Latin;
    case Script::Latin: return before == Script::Kanji || before == Script::Katakana;
    default: return false;
    }
}

// A Word holds a run of characters that are not CJK, while Cjk and Space atoms hold one character
// each. That is why a line can break between two Cjk atoms but not inside a Word, unless the word
// is too long for a whole line.
enum class AtomKind {
    Word,
    Space,
    Cjk,
    Newline
};

// The span is an index into the builder's spans, which supply style, size and colour. The width is
// valid for one font size only; Lay fills it in on its own copy.
struct Atom {
    AtomKind kind;
    int span;
    std::string text;
    bool glued = false; // no line break before it
    float width = 0;
};

} // namespace

// Made for a single text and then asked to build. It keeps references to the settings and the
// font, so both must outlive it.
class TextLayoutBuilder {
public:
    TextLayoutBuilder(std::string_view text, const TextSettings& settings, Font& font)
        : _settings(settings), _font(font)
    {
        TextSpan base;
        base.style = settings.fontStyle;
        base.color = settings.color;
        // Sizes are raised to at least 1 here and wherever a base size is read, because SizeOf
        // divides by it.
        base.fontSize = std::max(1, settings.fontSize);
        if (settings.richText) {
            _spans = RichText::Parse(text, base);
        } else {
            base.text = std::string(text);
            _spans.push_back(std::move(base));
        }
        // Needs the finished spans, as the atoms refer to them by index.
        SplitIntoAtoms();
    }

    TextLayout Build(float width, float height)
    {
        // Best fit needs a box with both sides known; otherwise the text is laid out once at its
        // own size.
        if (!_settings.bestFit || width <= 0 || height <= 0) {
            return Lay(std::max(1, _settings.fontSize), width, height, _settings.wrap, Cuts(width));
        }
        // The range stays valid if the limits are swapped: a minimum of 40 with a maximum of 20
        // gives 20 to 20.
        const int low = std::max(1, std::min(_settings.minSize, _settings.maxSize));
        const int high = std::max(low, _settings.maxSize);
        // A label shrinks on its own lines first; only a text too long for them at the
        // smallest size wraps, and then at the largest size where no word is split.
        if (int size = LargestFit(low, high, width, height, false); size > 0 || !_settings.wrap) {
            // A result of 0 means that not even the smallest size fits; the text is then laid out
            // at that size anyway.
            return Lay(std::max(size, low), width, height, false, Cuts(width));
        }
        int size = LargestFit(low, high, width, height, true);
        return Lay(std::max(size, low), width, height, true, Cuts(width));
    }

private:
    const TextSettings& _settings;
    Font& _font;
    std::vector<TextSpan> _spans;
    std::vector<Atom> _atoms;
    // Set by Lay when a unit had to be split between characters. Fits rejects such a layout, so
    // best fit prefers a smaller size with whole words.
    bool _brokeWord = false;

    // The largest size from low to high at which the text fits the box, or 0.
    int LargestFit(int low, int high, float width, float height, bool wrap)
    {
        // Most labels fit at their largest size, and a paragraph too long for one line
        // fits at none: each ends after one trial, where a search would lay the text out
        // at a handful of sizes, each measured afresh the first time.
        if (Fits(Lay(high, width, height, wrap), width, height)) {
            return high;
        }
        if (!Fits(Lay(low, width, height, wrap), width, height)) {
            return 0;
        }
        // Both ends have been tried, so the search runs strictly between them, with the low end as
        // the best so far. It relies on a text that fits at one size also fitting at smaller ones.
        // From 10 to 40 with 23 the largest fit, it tries 25, 17, 21, 23 and 24, and returns 23.
        high -= 1;
        int best = low;
        low += 1;
        while (low <= high) {
            int mid = (low + high) / 2;
            TextLayout trial = Lay(mid, width, height, wrap);
            if (Fits(trial, width, height)) {
                best = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        return best;
    }

    // Works in two passes, because a kana late in the text changes how the kanji before it may
    // break. The glue marks set here are the only break rules that Lay follows, apart from
    // splitting overlong units.
    void SplitIntoAtoms()
    {
        bool japanese = false;
        for (const TextSpan& span : _spans) {
            for (std::size_t i = 0; i < span.text.size() && !japanese;) {
                japanese = IsKana(NextCodePoint(span.text, i));
            }
        }
        // Both values live outside the span loop, so a change of style in the middle of a word or
        // after an opening bracket does not allow a break there.
        bool afterOpening = false;
        Script previous = Script::Other;
        for (int s = 0; s < static_cast<int>(_spans.size()); ++s) {
            std::string_view text = _spans[s].text;
            std::size_t i = 0;
            while (i < text.size()) {
                std::size_t start = i;
                char32_t cp = NextCodePoint(text, i);
                std::string_view bytes = text.substr(start, i - start);
                // Dropped without touching the state, so a CR LF pair makes a single new line.
                if (cp == U'\r') {
                    continue;
                }
                if (cp == U'\n') {
                    _atoms.push_back({AtomKind::Newline, s, {}, false});
                    afterOpening = false;
                    previous = Script::Other;
                    continue;
                }
                // This must precede the CJK test, whose first range also holds the ideographic
                // space 0x3000. A tab becomes one plain space.
                if (cp == U' ' || cp == U'\t' || cp == 0x3000) {
                    _atoms.push_back({AtomKind::Space, s, std::string(cp == U'\t' ? " " : bytes), false});
                    afterOpening = false;
                    previous = Script::Other;
                    continue;
                }
                const Script script = ScriptOf(cp);
                bool glued = afterOpening || NeverStartsLine(cp) || (japanese && InsideJapaneseWord(previous, script));
                previous = script;
                if (IsCjk(cp)) {
                    // Only text can be glued to. After a space or a new line, or at the very
                    // start, even a closing mark may begin a line.
                    bool afterText = !_atoms.empty() &&
                        (_atoms.back().kind == AtomKind::Word || _atoms.back().kind == AtomKind::Cjk);
                    _atoms.push_back({AtomKind::Cjk, s, std::string(bytes), glued && afterText});
                } else if (!_atoms.empty() && _atoms.back().kind == AtomKind::Word && !afterOpening) {
                    // A word that runs on in another span needs its own atom, because it is
                    // measured and drawn in another style; the glue keeps it whole.
                    if (_atoms.back().span == s) {
                        _atoms.back().text.append(bytes);
                    } else {
                        _atoms.push_back({AtomKind::Word, s, std::string(bytes), true});
                    }
                } else {
                    // Reached at the start of a word, after a Cjk atom or after an opening mark.
                    // So f(x) becomes the atoms "f(" and "x)", glued together, and still cannot
                    // break.
                    bool afterText = !_atoms.empty() && _atoms.back().kind != AtomKind::Space &&
                        _atoms.back().kind != AtomKind::Newline;
                    _atoms.push_back({AtomKind::Word, s, std::string(bytes), glued && afterText});
                }
                afterOpening = NeverEndsLine(cp);
            }
        }
    }

    int SizeOf(int span, int size) const
    {
        // Spans keep their proportion to the base size: with a base of 20, a span of 30 laid out
        // at 10 gets 15, and at 13 gets 20, rounded from 19.5.
        int base = std::max(1, _settings.fontSize);
        int spanSize = _spans[span].fontSize;
        if (size == base) {
            return spanSize;
        }
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(spanSize) * size / base)));
    }

    float Measure(const Atom& atom, int size)
    {
        // Each atom is measured alone, and line widths are sums of these.
        return static_cast<float>(_font.MeasureWidth(atom.text, SizeOf(atom.span, size), _spans[atom.span].style));
    }

    // Also reads what the last Lay left behind, so the layout passed in must be the one made by
    // that call.
    bool Fits(const TextLayout& layout, float width, float height) const
    {
        if (_brokeWord) {
            return false;
        }
        if (layout._contentSize.y > height + EPSILON) {
            return false;
        }
        // Truncation leaves out lines that overflow, so the height test above passes for a cut
        // text; the missing lines give it away.
        if (layout._lines.size() < _producedLines) {
            return false;
        }
        return layout._contentSize.x <= width + EPSILON;
    }

    // Lines before truncation, of the last layout made.
    std::size_t _producedLines = 0;

    // Only a layout that is kept is cut: best fit's trials must see the whole text.
    bool Cuts(float width) const { return _settings.ellipsis && width > 0; }

    // Fills lines greedily: each unit goes on the current line if it fits, else on a new one.
    // Resets the notes that Fits reads, then hands the lines to Place.
    TextLayout Lay(int size, float width, float height, bool wrap, bool cut = false)
    {
        _brokeWord = false;
        // A copy, since widths belong to this size while the shared atoms serve the next trial.
        std::vector<Atom> atoms = _atoms;
        for (Atom& atom : atoms) {
            atom.width = atom.kind == AtomKind::Newline ? 0 : Measure(atom, size);
        }

        // Zero stands for no wrapping; then only new line characters start a line.
        float wrapWidth = wrap && width > 0 ? width : 0;
        std::vector<std::vector<Atom>> lines(1);
        float lineWidth = 0;
        // Spaces wait here until text follows them on the same line. Those before a wrap, a new
        // line or the end of the text are dropped, and so do not widen the line or shift it when
        // centred.
        std::vector<Atom> pendingSpaces;
        float pendingWidth = 0;
        bool continuation = false; // the current line began at a wrap

        auto newLine = [&](bool wrapped) {
            lines.emplace_back();
            lineWidth = 0;
            pendingSpaces.clear();
            pendingWidth = 0;
            continuation = wrapped;
        };

        std::size_t i = 0;
        while (i < atoms.size()) {
            Atom& atom = atoms[i];
            if (atom.kind == AtomKind::Newline) {
                newLine(false);
                ++i;
                continue;
            }
            if (atom.kind == AtomKind::Space) {
                if (!(continuation && lines.back().empty())) {
                    pendingWidth += atom.width;
                    pendingSpaces.push_back(atom);
                }
                ++i;
                continue;
            }
            // A unit is an atom and those glued after it: nothing may break inside it.
            std::size_t end = i + 1;
            // Glue is never set after a space, so a unit holds no spaces and is measured and moved
            // as a whole.
            float unitWidth = atom.width;
            while (end < atoms.size() && atoms[end].glued) {
                unitWidth += atoms[end++].width;
            }

            // With a limit of 100, a line at 60, a space of 5 and a unit of 40 come to 105, so the
            // unit wraps and the space is dropped. The test for an empty line avoids leaving a
            // blank line before a unit that is too long anyway.
            if (wrapWidth > 0 && !lines.back().empty() && lineWidth + pendingWidth + unitWidth > wrapWidth + EPSILON) {
                newLine(true);
            }
            // Tested after a possible wrap, when the unit has a line to itself. Spaces that open a
            // line count here, so they can push a unit over the limit.
            if (wrapWidth > 0 && lines.back().empty() && pendingWidth + unitWidth > wrapWidth + EPSILON) {
                // Too long for any line: break it between characters.
                _brokeWord = true;
                for (const Atom& a : pendingSpaces) {
                    lines.back().push_back(a);
                }
                lineWidth += pendingWidth;
                pendingSpaces.clear();
                pendingWidth = 0;
                // Still no closing mark starts a line and no opening mark ends one,
                // where the line leaves room for that.
                std::vector<Atom> pieces;
                // Glue is worked out afresh for single characters, from the bracket and mark rules
                // alone. The word rules that held the unit together no longer apply.
                bool afterOpening = false;
                for (std::size_t k = i; k < end; ++k) {
                    std::string_view text = atoms[k].text;
                    std::size_t p = 0;
                    while (p < text.size()) {
                        std::size_t start = p;
                        char32_t cp = NextCodePoint(text, p);
                        Atom piece{atoms[k].kind, atoms[k].span, std::string(text.substr(start, p - start)),
                            !pieces.empty() && (afterOpening || NeverStartsLine(cp))};
                        piece.width = Measure(piece, size);
                        pieces.push_back(std::move(piece));
                        afterOpening = NeverEndsLine(cp);
                    }
                }
                for (std::size_t k = 0; k < pieces.size();) {
                    std::size_t groupEnd = k + 1;
                    float groupWidth = pieces[k].width;
                    while (groupEnd < pieces.size() && pieces[groupEnd].glued) {
                        groupWidth += pieces[groupEnd++].width;
                    }
                    // If a character and the marks glued to it are wider than a line, the glue
                    // gives way and one character is taken. It is placed even when it is too wide
                    // by itself, so the loop moves on.
                    if (groupWidth > wrapWidth + EPSILON) {
                        groupEnd = k + 1;
                        groupWidth = pieces[k].width;
                    }
                    if (!lines.back().empty() && lineWidth + groupWidth > wrapWidth + EPSILON) {
                        newLine(true);
                    }
                    for (; k < groupEnd; ++k) {
                        lines.back().push_back(pieces[k]);
                    }
                    lineWidth += groupWidth;
                }
                i = end;
                continue;
            }
            for (const Atom& a : pendingSpaces) {
                lines.back().push_back(a);
            }
            lineWidth += pendingWidth + unitWidth;
            pendingSpaces.clear();
            pendingWidth = 0;
            for (std::size_t k = i; k < end; ++k) {
                lines.back().push_back(atoms[k]);
            }
            i = end;
        }
        // Counted before Place can leave lines out, so that Fits can tell that some are missing.
        _producedLines = lines.size();
        if (cut) {
            // Cutting comes after the line breaks are settled and works on each line alone,
            // against the real width even when wrapping is off.
            for (auto& line : lines) {
                CutWithEllipsis(line, size, width);
            }
        }
        return Place(lines, size, width, height);
    }

    // Keeps the whole atoms that fit beside the mark, then as many characters of the next atom as
    // fit, then adds the mark. With a width of 100 and a mark of 10, atoms of 50 and 60 keep the
    // first and up to 40 of the second. If nothing fits, the mark stands alone.
    void CutWithEllipsis(std::vector<Atom>& line, int size, float width)
    {
        float total = 0;
        for (const Atom& a : line) {
            total += a.width;
        }
        if (line.empty() || total <= width + EPSILON) {
            return;
        }
        Atom mark{AtomKind::Word, line.front().span, "\u2026"};
        mark.width = Measure(mark, size);
        const float room = width - mark.width;
        std::vector<Atom> kept;
        float used = 0;
        for (const Atom& atom : line) {
            if (used + atom.width <= room + EPSILON) {
                kept.push_back(atom);
                used += atom.width;
                continue;
            }
            std::string_view text = atom.text;
            for (std::size_t p = 0; p < text.size();) {
                std::size_t start = p;
                NextCodePoint(text, p);
                Atom piece{atom.kind, atom.span, std::string(text.substr(start, p - start))};
                piece.width = Measure(piece, size);
                if (used + piece.width > room + EPSILON) {
                    break;
                }
                kept.push_back(piece);
                used += piece.width;
            }
            // Nothing after the first atom that did not fit is looked at; a narrower one further
            // on would otherwise join text that does not belong together.
            break;
        }
        while (!kept.empty() && kept.back().kind == AtomKind::Space) {
            kept.pop_back();
        }
        if (!kept.empty()) {
            // The mark takes the look of the last character kept, so its width is measured again
            // in that style.
            mark.span = kept.back().span;
            mark.width = Measure(mark, size);
        }
        kept.push_back(std::move(mark));
        line = std::move(kept);
    }

    // Works in two steps: lines are stacked from the top left first, and shifted for alignment
    // only when the total height is known.
    TextLayout Place(const std::vector<std::vector<Atom>>& lines, int size, float width, float height)
    {
        TextLayout layout;
        layout._font = &_font;
        layout._fontSize = size;
        layout._boxSize = {width, height};
        // An empty line is as tall as a line of the base look.
        int baseSize = size;
        FontStyle baseStyle = _settings.fontStyle;

        float y = 0;
        float widest = 0;
        for (const auto& atoms : lines) {
            int ascent = 0;
            int lineSkip = 0;
            if (atoms.empty()) {
                ascent = _font.Ascent(baseSize, baseStyle);
                lineSkip = _font.LineHeight(baseSize, baseStyle);
            }
            float lineWidth = 0;
            for (const Atom& a : atoms) {
                // The line takes the largest ascent and line height among its atoms, so spans of
                // different sizes share one baseline.
                int s = SizeOf(a.span, size);
                ascent = std::max(ascent, _font.Ascent(s, _spans[a.span].style));
                lineSkip = std::max(lineSkip, _font.LineHeight(s, _spans[a.span].style));
                lineWidth += a.width;
            }
            float lineHeight = lineSkip * _settings.lineSpacing;
            // Lines are dropped whole: in a box of 50, lines of 20 end at 20 and 40, and the
            // third, ending at 60, is left out with all that follow. A first line taller than the
            // box is left out too. A height of zero turns this off.
            if (_settings.truncate && height > 0 && y + lineHeight > height + EPSILON) {
                break;
            }

            TextLine line{y, lineHeight, lineWidth, y + ascent};
            int index = static_cast<int>(layout._lines.size());
            float x = 0;
            // Neighbouring atoms of one span join into one run, spaces included. The inner loop
            // takes at least one atom, so the outer one ends.
            for (std::size_t k = 0; k < atoms.size();) {
                int span = atoms[k].span;
                TextRun run;
                run.fontSize = SizeOf(span, size);
                run.style = _spans[span].style;
                run.color = _spans[span].color;
                run.x = x;
                // Puts smaller text on the common baseline: in a line with an ascent of 24, a run
                // with an ascent of 16 starts 8 below the top.
                run.y = line.baseline - _font.Ascent(run.fontSize, run.style);
                run.height = static_cast<float>(_font.Height(run.fontSize, run.style));
                run.line = index;
                for (; k < atoms.size() && atoms[k].span == span; ++k) {
                    run.text += atoms[k].text;
                    run.width += atoms[k].width;
                }
                x += run.width;
                layout._runs.push_back(std::move(run));
            }
            layout._lines.push_back(line);
            widest = std::max(widest, lineWidth);
            y += lineHeight;
        }
        // The size of the lines that were kept, before alignment, which moves them but does not
        // change it.
        layout._contentSize = {widest, y};

        // In a box of 100, a text 60 high moves down by 20 for the middle and 40 for the bottom.
        // Text taller than the box gets a negative shift and rises above the top edge.
        float dy = 0;
        if (_settings.vertical == VerticalAlignment::Middle) {
            dy = (height - y) / 2;
        }
        if (_settings.vertical == VerticalAlignment::Bottom) {
            dy = height - y;
        }
        for (TextLine& line : layout._lines) {
            line.y += dy;
            line.baseline += dy;
        }
        for (TextRun& run : layout._runs) {
            // Each run is shifted by the width of its own line, so lines of different widths are
            // aligned separately.
            const TextLine& line = layout._lines[run.line];
            float dx = 0;
            if (_settings.horizontal == HorizontalAlignment::Center) {
                dx = (width - line.width) / 2;
            }
            if (_settings.horizontal == HorizontalAlignment::Right) {
                dx = width - line.width;
            }
            run.x += dx;
            run.y += dy;
        }
        return layout;
    }
};

// A null font means the default one. The layout keeps a pointer to the font, not a copy.
TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings, float width, float height, Font* font)
{
    TextLayoutBuilder builder(text, settings, font ? *font : Font::Default());
    return builder.Build(width, height);
}

Vector2 TextLayout::Measure(std::string_view text, const TextSettings& settings, float maxWidth, Font* font)
{
    // Settings that would shrink or cut the text are turned off in a copy, so the whole text is
    // measured at its own size. The height of 0 passed below means no box. Wrapping stays as set
    // and happens only with a maximum width above zero.
    TextSettings plain = settings;
    plain.bestFit = false;
    plain.truncate = false;
    plain.ellipsis = false;
    TextLayoutBuilder builder(text, plain, font ? *font : Font::Default());
    return builder.Build(maxWidth, 0).ContentSize();
}
