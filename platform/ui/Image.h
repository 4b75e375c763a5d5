#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"
#include "platform/ui/Graphic.h"

class Sprite;

// A sprite, or a plain rectangle without one: drawn whole, nine-sliced, or filled
// part way (a bar or a clockwise gauge from the top).
class Image : public Graphic {
public:
    enum class Type {
        Simple,
        Sliced,
        Filled
    };
    enum class FillMethod {
        Horizontal,
        Vertical,
        Radial360
    };
    // Horizontal fills start at the left (or right), vertical ones at the bottom (or top).
    enum class FillOrigin {
        Start,
        End
    };

    const std::shared_ptr<::Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<::Sprite> sprite) { _sprite = std::move(sprite); }
    Type ImageType() const { return _type; }
    void SetType(Type type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { _fillOrigin = origin; }
    // Clamped to 0..1; not-a-number draws nothing.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    // Scales the slice borders of a sliced sprite.
    float PixelsPerUnitMultiplier() const { return _pixelsPerUnit; }
    void SetPixelsPerUnitMultiplier(float value) { _pixelsPerUnit = value; }

    void Draw(GraphicDrawContext& context) override;

private:
    std::shared_ptr<::Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    FillOrigin _fillOrigin = FillOrigin::Start;
    float _fillAmount = 1;
    bool _preserveAspect = false;
    float _pixelsPerUnit = 1;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::pair<Image::Type, std::string_view> Members[] = {
        {Image::Type::Simple, "Simple"},
        {Image::Type::Sliced, "Sliced"},
        {Image::Type::Filled, "Filled"},
    };
};

template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::pair<Image::FillMethod, std::string_view> Members[] = {
        {Image::FillMethod::Horizontal, "Horizontal"},
        {Image::FillMethod::Vertical, "Vertical"},
        {Image::FillMethod::Radial360, "Radial360"},
    };
};

template <>
struct EnumNames<Image::FillOrigin> {
    static constexpr std::pair<Image::FillOrigin, std::string_view> Members[] = {
        {Image::FillOrigin::Start, "Start"},
        {Image::FillOrigin::End, "End"},
    };
};
