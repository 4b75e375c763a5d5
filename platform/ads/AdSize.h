#pragma once

// A banner's size in reference units of the kit's canvas.
struct AdSize {
    int width = 0;
    int height = 0;

    // The banner size the kit picks for a strip of the given width, anchored at an
    // edge: a sixth of a phone's width tall, at least 150, at most 270.
    static AdSize AnchoredAdaptive(int width);
    // Full screen width.
    static AdSize AnchoredAdaptiveFullWidth();

    bool operator==(const AdSize&) const = default;
};
