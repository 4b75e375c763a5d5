/*
 * Holds a picture that is read either straight from a lender's rows or from bytes of its own. Lend
 * keeps only a pointer and hands the lender a weak loan; before the rows change or go away the
 * lender must call Return, which copies them if the picture still exists. ToPixels may run on
 * another thread meanwhile, as the mutex guards the switch from rows to copy, and it turns either
 * form into tightly packed RGBA.
 */
#include "platform/render/FramePicture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

struct FramePicture::Source {
    std::mutex mutex;
    int width = 0;
    int height = 0;
    int pitch = 0;
    bool argb = false;
    // The lender's rows while lent; then the copy.
    const std::uint8_t* rows = nullptr;
    std::vector<std::uint8_t> copy;
};

FramePicture FramePicture::Lend(const void* rows, int pitch, int width, int height, std::weak_ptr<Source>& loan)
{
    FramePicture picture;
    if (width <= 0 || height <= 0) {
        return picture;
    }
    picture._source = std::make_shared<Source>();
    picture._source->width = width;
    picture._source->height = height;
    picture._source->pitch = pitch;
    picture._source->argb = true;
    picture._source->rows = static_cast<const std::uint8_t*>(rows);
    // Weak, so a picture dropped before Return costs no copy.
    loan = picture._source;
    return picture;
}

void FramePicture::Return(const std::weak_ptr<Source>& loan)
{
    const auto source = loan.lock();
    if (!source) {
        return;
    }
    std::lock_guard lock(source->mutex);
    if (source->rows) {
        // Whole pitches are copied, padding included, so the same row offsets work for both
        // sources.
        source->copy.assign(source->rows, source->rows + static_cast<std::size_t>(source->pitch) * source->height);
        source->rows = nullptr;
    }
}

FramePicture FramePicture::FromPixels(const Pixels& rgba)
{
    FramePicture picture;
    if (rgba.IsEmpty()) {
        return picture;
    }
    picture._source = std::make_shared<Source>();
    picture._source->width = rgba.Width();
    picture._source->height = rgba.Height();
    picture._source->pitch = rgba.Width() * 4;
    // The argb flag stays false here, so ToPixels copies these rows unchanged.
    picture._source->copy = rgba.Bytes();
    return picture;
}

int FramePicture::Width() const { return _source ? _source->width : 0; }

int FramePicture::Height() const { return _source ? _source->height : 0; }

Pixels FramePicture::ToPixels() const
{
    if (!_source) {
        return Pixels();
    }
    // A band of rows at a time, so that a lender about to draw waits for one band at most.
    constexpr int BAND = 32;
    Source& s = *_source;
    const std::size_t row = static_cast<std::size_t>(s.width) * 4;
    std::vector<std::uint8_t> rgba(row * s.height);
    for (int top = 0; top < s.height; top += BAND) {
        std::lock_guard lock(s.mutex);
        // Looked up again for each band, since Return may have swapped the rows for the copy in
        // between; both hold the same bytes.
        const std::uint8_t* from = s.rows ? s.rows : s.copy.data();
        for (int y = top; y < std::min(top + BAND, s.height); ++y) {
            const std::uint8_t* in = from + static_cast<std::size_t>(s.pitch) * y;
            std::uint8_t* out = rgba.data() + row * y;
            if (!s.argb) {
                std::memcpy(out, in, row);
                continue;
            }
            for (std::size_t x = 0; x < row; x += 4) {
                std::uint32_t word;
                std::memcpy(&word, in + x, 4);
                // The word 0x80FF4020 comes out as the bytes FF, 40, 20, 80.
                out[x] = static_cast<std::uint8_t>(word >> 16);
                out[x + 1] = static_cast<std::uint8_t>(word >> 8);
                out[x + 2] = static_cast<std::uint8_t>(word);
                out[x + 3] = static_cast<std::uint8_t>(word >> 24);
            }
        }
    }
    return Pixels(s.width, s.height, std::move(rgba));
}
