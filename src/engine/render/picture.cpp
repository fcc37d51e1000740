/*
 * Keeps a picture's pixels and brings them to the graphics card only when Area is called. An
 * ordinary picture adds a frame to the atlas once for a look and remembers the place. A surface,
 * made by MakeSurface or Repaint, has its own texture instead, which SurfaceArea creates and
 * refreshes.
 */
#include "engine/render/picture.h"

#include "engine/render/atlas.h"

namespace gm {
namespace {

Bitmap InLook(const Bitmap& pixels, PictureLook look) {
    switch (look) {
        case PictureLook::silhouette: return Silhouette(pixels);
        case PictureLook::grey: return Greyed(pixels);
        case PictureLook::outline: return OutlineOnly(pixels);
        case PictureLook::plain: break;
    }
    return pixels;
}

}  // namespace

Picture::Picture(std::vector<Bitmap> frames) : size_(frames.at(0).width, frames.at(0).height) {
    for (Bitmap& pixels : frames) frames_.push_back({std::move(pixels)});
}

Asset<Picture> Picture::MakeSurface(Cell size, Filter filter) {
    auto picture = Asset<Picture>::Make(std::vector<Bitmap>(1));
    picture->size_ = size;
    picture->pivot = picture->size_ / 2;
    picture->isSurface_ = true;
    picture->filter_ = filter;
    return picture;
}

const TextureArea& Picture::Area(int frame, PictureLook look) const {
    if (isSurface_) return SurfaceArea();
    const Frame& shown = frames_[Wrapped(frame)];
    TextureArea& area = shown.areas[static_cast<size_t>(look)];
    if (!area.texture) area = Atlas::Add(InLook(shown.pixels, look));
    return area;
}

void Picture::Repaint(Bitmap pixels) {
    // The size must follow the new pixels: SurfaceArea compares it with the texture's, and so
    // remakes a texture that does not fit before it uploads.
    size_ = Vec2(pixels.width, pixels.height);
    frames_ = {{std::move(pixels)}};
    isSurface_ = true;
    repainted_ = true;
}

const TextureArea& Picture::SurfaceArea() const {
    const Cell size(size_);
    if (!surface_ || Cell(surface_->Width(), surface_->Height()) != size) {
        surface_ = std::make_unique<Texture>(size.x, size.y, filter_, true);
    }
    // A surface that was never repainted holds only an empty bitmap, and what a camera drew must
    // stay.
    if (repainted_) surface_->Update(0, 0, frames_[0].pixels);
    repainted_ = false;
    return frames_[0].areas[0] = {surface_.get()};
}

}  // namespace gm
