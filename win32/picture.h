#pragma once
// The about page's picture: a JPEG among the program's resources, decoded
// through COM (OleLoadPicture) when first drawn, not at start-up. The
// decoder's library is loaded then, and kept: the decoded picture runs its
// code until the end.

#include <windows.h>

#include <ocidl.h>

class Picture {
public:
    // The picture in the RT_RCDATA resource `resource` of this module.
    explicit Picture(int resource) : resource_(resource) {}
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Draws it into an owner-drawn control at its own size from the corner
    // (a smaller control clips it), on the dialog face; only the face if it
    // cannot be decoded.
    void Draw(const DRAWITEMSTRUCT& item);

private:
    void Load();

    int resource_;
    IPicture* picture_ = nullptr;
    bool tried_ = false;
};
