#pragma once
// The part of the module's background picture that lies under the 3D view's frame, so that the
// view can draw it behind the character as if the frame were transparent.

struct BackgroundCrop {
    int sourceX {0}, sourceY {0}, sourceWidth {0}, sourceHeight {0};
    int destinationX {0};
    int destinationWidth {0}, destinationHeight {0};
    // Nothing to draw: no source or no destination area.
    bool empty() const;
};

// left, top, right, bottom: the view frame in the module window's client coordinates;
// moduleWidth × moduleHeight: the module window's client size, over which the picture
// (pictureWidth × pictureHeight) is stretched. The destination size is the frame's whole size;
// a frame hanging off the left edge starts its picture that far in. The source is clamped into
// the picture; a module window without area gives an empty crop.
BackgroundCrop cropBackground(int left, int top, int right, int bottom, int moduleWidth, int moduleHeight,
                              int pictureWidth, int pictureHeight);
