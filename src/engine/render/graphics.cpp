#include "engine/render/graphics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengles2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <unordered_map>
#include <vector>

#include "engine/platform/driver_thread.h"
#include "engine/platform/window.h"
#include "engine/render/atlas.h"

// Colours are kept multiplied by their alpha. Adding is then normal blending with alpha 0, so glows
// share a batch with sprites, and textures that were drawn on blend correctly.

namespace gm {

struct DeviceTexture {
    SDL_Texture* handle = nullptr;
};

namespace {

/// A draw call costs the software renderer as much as a few dozen quads, and the interface alternates
/// between glyphs and pictures. So a drawing joins an earlier batch of its texture when nothing batched
/// since then overlaps it, which leaves every pixel as it was.
constexpr size_t kMostBatches = 32;
/// Pixels around a drawing that must be free of later ones, against rounding at the edges.
constexpr float kOverlapMargin = 1;
/// The software renderer clips a draw call in a time that grows with the square of its size, so one
/// that reaches past the target is cut into draw calls of at most this many vertices, whole triangles.
constexpr size_t kMostClippedVertices = 150;
static_assert(kMostClippedVertices % 3 == 0);

struct Batch {
    const Texture* texture = nullptr;
    Blend blend = Blend::normal;
    /// Whether a corner lies outside the target.
    bool clipped = false;
    /// Those past `count` only keep their memory.
    std::vector<SDL_Vertex> vertices;
    size_t count = 0;
    /// The boxes of what was drawn into the batch, a box for each run of drawings in a row.
    std::vector<Bounds> runs;

    bool Overlaps(const Bounds& box) const {
        return std::ranges::any_of(runs, [&box](const Bounds& run) { return run.Overlaps(box); });
    }

    /// Room for `more` vertices at the end, written in place rather than pushed one by one.
    SDL_Vertex* Extend(size_t more) {
        if (count + more > vertices.size()) vertices.resize(std::max(2 * vertices.size(), count + more));
        SDL_Vertex* free = vertices.data() + count;
        count += more;
        return free;
    }
};

/// Pixels on their way to a texture, multiplied by their alpha.
struct Upload {
    const Texture* texture;
    SDL_Rect place;
    std::vector<Pixel> pixels;
};

struct State {
    /// Before `batches`, in the order they were asked for.
    std::vector<Upload> uploads;
    /// In the order they are drawn; those past `used` only keep their memory.
    std::vector<Batch> batches;
    size_t used = 0;
    /// The batch that was drawn into last, whose last run may grow.
    size_t last = 0;
    const Texture* target = nullptr;
    Vec2 targetSize{0, 0};
    /// In target pixels from the top left: what lies wholly beyond it draws nothing.
    Bounds visible{{0, 0}, {0, 0}};
    std::unique_ptr<Texture> offscreen;
    Recording* recording = nullptr;
};

/// Never destroyed: textures in other statics still need it while the program ends.
State& state = *new State;

/// What only the driver's thread touches.
struct DeviceState {
    /// As handed to the renderer, which forgets it when the target changes.
    std::optional<SDL_Rect> clip;
} deviceState;

/// A batch as the driver's thread draws it, its vertices in a list shared by the flush.
struct DeviceBatch {
    std::shared_ptr<DeviceTexture> texture;
    SDL_BlendMode mode;
    bool clipped;
    size_t first;
    size_t count;
};

uint8_t ChannelByte(float share) {
    return static_cast<uint8_t>(std::clamp(share, 0.0f, 1.0f) * 255 + 0.5f);
}

SDL_Color Premultiplied(Color color, Blend blend) {
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    const auto channel = [alpha](float value) { return ChannelByte(std::min(value, 1.0f) * alpha); };
    return {channel(color.r), channel(color.g), channel(color.b),
            ChannelByte(blend == Blend::additive ? 0 : alpha)};
}

/// Whether the blend keeps the target as it was where what is drawn is all zero, as it is wherever the
/// colour's bytes are, since the texture is multiplied by them.
bool ZeroKeepsTarget(Blend blend) {
    switch (blend) {
        case Blend::normal:
        case Blend::additive:
        case Blend::erase:
        case Blend::subtract:
        case Blend::addToMask:
        case Blend::addUnmasked: return true;
        case Blend::multiply:
        case Blend::replace:
        case Blend::clearMask: break;
    }
    return false;
}

bool IsZero(SDL_Color color) {
    return color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
}

/// Such drawings, faded out glows most of all, are left out, so that the driver fills none of their
/// pixels and a kept ground does not count them as changes.
bool ChangesNothing(std::span<const Vertex> vertices, Blend blend) {
    return ZeroKeepsTarget(blend) && std::ranges::all_of(vertices, [blend](const Vertex& vertex) {
               return IsZero(Premultiplied(vertex.color, blend));
           });
}

SDL_BlendMode ModeOf(Blend blend) {
    constexpr auto kZero = SDL_BLENDFACTOR_ZERO;
    constexpr auto kOne = SDL_BLENDFACTOR_ONE;
    constexpr auto kRest = SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    const auto mode = [](SDL_BlendFactor source, SDL_BlendFactor target, SDL_BlendFactor sourceAlpha,
                         SDL_BlendFactor targetAlpha, SDL_BlendOperation operation = SDL_BLENDOPERATION_ADD) {
        return SDL_ComposeCustomBlendMode(source, target, operation, sourceAlpha, targetAlpha, operation);
    };
    switch (blend) {
        case Blend::normal:
        case Blend::additive: return mode(kOne, kRest, kOne, kRest);
        case Blend::erase: return mode(kZero, kRest, kZero, kRest);
        case Blend::multiply: return mode(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_SRC_COLOR, kZero, kOne);
        case Blend::subtract: return mode(kOne, kOne, kZero, kOne, SDL_BLENDOPERATION_REV_SUBTRACT);
        case Blend::clearMask: return mode(kZero, kOne, kZero, kZero);
        case Blend::addToMask: return mode(kZero, kOne, kOne, kRest);
        case Blend::addUnmasked: return mode(SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA, kOne, kZero, kOne);
        case Blend::replace: break;
    }
    return SDL_BLENDMODE_NONE;
}

bool IsBatched(const Texture* texture) {
    return std::ranges::any_of(state.batches.begin(), state.batches.begin() + static_cast<long>(state.used),
                               [texture](const Batch& batch) { return batch.texture == texture; });
}

bool HasUploads(const Texture* texture) {
    return std::ranges::any_of(state.uploads,
                               [texture](const Upload& upload) { return upload.texture == texture; });
}

/// The batch that a drawing in `box` joins, opened if need be.
Batch& BatchFor(const Texture* texture, Blend blend, const Bounds& box) {
    for (size_t index = state.used; index-- > 0;) {
        Batch& batch = state.batches[index];
        if (batch.texture == texture && batch.blend == blend) {
            if (index != state.last) batch.runs.push_back(box);
            state.last = index;
            return batch;
        }
        if (batch.Overlaps(box)) break;
    }
    if (state.used == kMostBatches) Graphics::Flush();
    if (state.used == state.batches.size()) state.batches.emplace_back();
    state.last = state.used++;
    Batch& batch = state.batches[state.last];
    batch.texture = texture;
    batch.blend = blend;
    batch.clipped = false;
    batch.runs.assign(1, box);
    return batch;
}

/// The corners of a drawing mostly share their colour, and so do most drawings in a row.
struct ColorBytes {
    Color color;
    Blend blend;
    SDL_Color bytes;
};
ColorBytes lastBytes{Color{}, Blend::replace, Premultiplied(Color{}, Blend::replace)};

/// Adds the vertices at `order` to a batch of their texture. Sized at compile time, since this runs for
/// every drawing.
template <size_t kCorners, size_t kDrawn>
void Append(const Texture* texture, const Vertex* vertices, const int (&order)[kDrawn], Blend blend) {
    const TextureArea* white = texture ? nullptr : &Atlas::White();
    if (white) texture = white->texture;
    const Vec2 shareScale = texture->ShareScale();
    SDL_Vertex converted[kCorners];
    Bounds box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
#pragma GCC unroll 4
    for (size_t index = 0; index < kCorners; ++index) {
        const Vertex& vertex = vertices[index];
        const Vec2 uv = (white ? white->topLeft : vertex.uv) * shareScale;
        const Vec2 position{vertex.position.x, state.targetSize.y - vertex.position.y};
        if (blend != lastBytes.blend || std::memcmp(&lastBytes.color, &vertex.color, sizeof(Color)) != 0) {
            lastBytes = {vertex.color, blend, Premultiplied(vertex.color, blend)};
        }
        converted[index] = {{position.x, position.y}, lastBytes.bytes, {uv.x, uv.y}};
        box.min = glm::min(box.min, position);
        box.max = glm::max(box.max, position);
    }
    if (!box.Overlaps(state.visible)) return;
    if (ZeroKeepsTarget(blend) && std::all_of(converted, converted + kCorners,
                                              [](const SDL_Vertex& vertex) { return IsZero(vertex.color); }))
        return;
    const Bounds target{{0, 0}, state.targetSize};
    const bool clipped = !target.Contains(box.min) || !target.Contains(box.max);
    box = {box.min - kOverlapMargin, box.max + kOverlapMargin};
    Batch& batch = BatchFor(texture, blend == Blend::additive ? Blend::normal : blend, box);
    batch.clipped = batch.clipped || clipped;
    Bounds& run = batch.runs.back();
    run = {glm::min(run.min, box.min), glm::max(run.max, box.max)};
    SDL_Vertex* free = batch.Extend(kDrawn);
#pragma GCC unroll 6
    for (size_t index = 0; index < kDrawn; ++index) free[index] = converted[order[index]];
}

std::vector<Pixel> PremultipliedPixels(const Bitmap& bitmap) {
    std::vector<Pixel> pixels = bitmap.pixels;
    for (Pixel& pixel : pixels) {
        for (uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) *channel = (*channel * pixel.a + 127) / 255;
    }
    return pixels;
}

/// Pixels, multiplied by their alpha, on their way to the driver's thread.
void PostUpload(const std::shared_ptr<DeviceTexture>& texture, SDL_Rect place, std::vector<Pixel> pixels) {
    DriverThread::Post([texture, place, pixels = std::move(pixels)] {
        SDL_UpdateTexture(texture->handle, &place, pixels.data(), place.w * 4);
    });
}

void SendUploads() {
    for (Upload& upload : state.uploads)
        PostUpload(upload.texture->Device(), upload.place, std::move(upload.pixels));
    state.uploads.clear();
}

/// On the driver's thread.
SDL_Texture* BlankTexture(int width, int height, Filter filter, bool drawable) {
    SDL_Texture* handle =
        SDL_CreateTexture(Window::Device(), SDL_PIXELFORMAT_RGBA32,
                          drawable ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!handle) throw DisplayError(std::string("a texture could not be made: ") + SDL_GetError());
    SDL_SetTextureScaleMode(handle, filter == Filter::linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // In strips, so that a large texture needs no second copy in main memory.
    constexpr int kStripRows = 64;
    const std::vector<Pixel> blank(static_cast<size_t>(width) * kStripRows);
    for (int top = 0; top < height; top += kStripRows) {
        const SDL_Rect strip{0, top, width, std::min(kStripRows, height - top)};
        SDL_UpdateTexture(handle, &strip, blank.data(), width * 4);
    }
    return handle;
}

/// The renderer keeps a framebuffer for each size of target, and the last texture drawn into stays bound to
/// it, with all its memory, after it is destroyed: it is let go of first. On the driver's thread.
void ReleaseFramebuffer(SDL_Texture* handle) {
    int access = 0;
    if (SDL_QueryTexture(handle, nullptr, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_TARGET)
        return;
    static const auto attach =
        reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    if (!attach) return;
    SDL_Renderer* device = Window::Device();
    SDL_Texture* current = SDL_GetRenderTarget(device);
    SDL_SetRenderTarget(device, handle);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    SDL_SetRenderTarget(device, current == handle ? nullptr : current);
    SDL_RenderSetClipRect(device, deviceState.clip ? &*deviceState.clip : nullptr);
}

const Texture* OffscreenOfWindowSize() {
    const Cell size = Window::Size();
    auto& texture = state.offscreen;
    if (!texture || texture->Width() != size.x || texture->Height() != size.y) {
        texture = std::make_unique<Texture>(size.x, size.y, Filter::nearest, true);
    }
    return texture.get();
}

}  // namespace

void RecordDrawing(const Texture* texture, std::span<const Vertex> vertices, bool quad, Blend blend) {
    Recording& recording = *state.recording;
    // Turned inside out while empty, so that it meets nothing.
    Bounds box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vertex& vertex : vertices) {
        box = {glm::min(box.min, vertex.position), glm::max(box.max, vertex.position)};
    }
    recording.parts_.push_back({texture, texture ? texture->Version() : 0, blend, quad,
                                recording.vertices_.size(), vertices.size(), box});
    recording.vertices_.insert(recording.vertices_.end(), vertices.begin(), vertices.end());
}

bool Recording::Same(const Part& part, const Recording& other, const Part& theirs) const {
    // Bit for bit: colours that compare equal may still round to other bytes.
    return part.texture == theirs.texture && part.version == theirs.version && part.blend == theirs.blend &&
           part.quad == theirs.quad && part.count == theirs.count &&
           std::memcmp(&vertices_[part.first], &other.vertices_[theirs.first], part.count * sizeof(Vertex)) ==
               0;
}

std::vector<Bounds> Recording::Difference(const Recording& other) const {
    // Drawings that were only added or taken away change nothing outside their own boxes, as long as the
    // others keep their order.
    const auto hash = [](const Recording& recording, const Part& part) {
        uint64_t value = 1469598103934665603u;
        const auto mix = [&value](const void* data, size_t size) {
            for (size_t index = 0; index < size; ++index) {
                value = (value ^ static_cast<const uint8_t*>(data)[index]) * 1099511628211u;
            }
        };
        mix(&part.texture, sizeof(part.texture));
        mix(&part.version, sizeof(part.version));
        mix(&part.blend, sizeof(part.blend));
        mix(&recording.vertices_[part.first], part.count * sizeof(Vertex));
        return value;
    };
    std::unordered_map<uint64_t, std::vector<size_t>> theirs;
    for (size_t index = 0; index < other.parts_.size(); ++index)
        theirs[hash(other, other.parts_[index])].push_back(index);
    std::vector<bool> matched(other.parts_.size());
    std::vector<Bounds> boxes;
    std::optional<size_t> lastMatch;
    bool inOrder = true;
    for (const Part& part : parts_) {
        std::vector<size_t>& same = theirs[hash(*this, part)];
        const auto match = std::ranges::find_if(
            same, [&](size_t index) { return !matched[index] && Same(part, other, other.parts_[index]); });
        if (match == same.end()) {
            boxes.push_back(part.box);
            continue;
        }
        inOrder = inOrder && (!lastMatch || *match > *lastMatch);
        matched[*match] = true;
        lastMatch = *match;
    }
    for (size_t index = 0; index < other.parts_.size(); ++index) {
        if (!matched[index]) boxes.push_back(other.parts_[index].box);
    }
    if (inOrder) return boxes;
    // Otherwise all but what both begin and end with.
    size_t first = 0;
    const size_t shorter = std::min(parts_.size(), other.parts_.size());
    while (first < shorter && Same(parts_[first], other, other.parts_[first])) ++first;
    size_t last = 0;
    while (last < shorter - first &&
           Same(parts_[parts_.size() - 1 - last], other, other.parts_[other.parts_.size() - 1 - last]))
        ++last;
    std::optional<Bounds> box;
    const auto add = [&box](const Part& part) {
        box = box ? Bounds{glm::min(box->min, part.box.min), glm::max(box->max, part.box.max)} : part.box;
    };
    for (size_t index = first; index + last < parts_.size(); ++index) add(parts_[index]);
    for (size_t index = first; index + last < other.parts_.size(); ++index) add(other.parts_[index]);
    if (!box) return {};
    return {*box};
}

void Recording::Replay(std::optional<Bounds> pixels) const {
    for (const Part& part : parts_) {
        // With a margin, so that only what the clip would drop anyway is left out.
        if (pixels && !Bounds{part.box.min - kOverlapMargin, part.box.max + kOverlapMargin}.Overlaps(*pixels))
            continue;
        const std::span<const Vertex> vertices(&vertices_[part.first], part.count);
        if (part.quad) {
            Graphics::DrawQuad(part.texture, *reinterpret_cast<const Vertex(*)[4]>(vertices.data()),
                               part.blend);
        } else {
            Graphics::DrawTriangles(part.texture, vertices, part.blend);
        }
    }
}

Texture::Texture(int width, int height, Filter filter, bool drawable)
    : device_(std::make_shared<DeviceTexture>()), width_(width), height_(height), full_(width, height) {
    Window::Open();
    // Made while the game goes on; a texture that cannot be made ends the game at the frame's end.
    DriverThread::Post([texture = device_, width, height, filter, drawable] {
        texture->handle = BlankTexture(width, height, filter, drawable);
    });
}

Texture::Texture(const Bitmap& bitmap, Filter filter) : Texture(bitmap.width, bitmap.height, filter) {
    Update(0, 0, bitmap);
}

// Drawable, since a larger one is drawn into when it grows.
Texture::Texture(Cell made, Cell full, Filter filter) : Texture(made.x, made.y, filter, true) {
    full_ = full;
    shareScale_ = Vec2(full) / Vec2(made);
}

void Texture::Grow(Cell made) {
    // What is uploaded or batched for it goes to the pixels that it has now.
    Graphics::Flush();
    DriverThread::Run([&] {
        SDL_Texture* const handle = device_->handle;
        SDL_ScaleMode scaling = SDL_ScaleModeNearest;
        SDL_GetTextureScaleMode(handle, &scaling);
        SDL_Texture* larger = BlankTexture(
            made.x, made.y, scaling == SDL_ScaleModeNearest ? Filter::nearest : Filter::linear, true);
        SDL_Renderer* device = Window::Device();
        SDL_Texture* current = SDL_GetRenderTarget(device);
        SDL_SetRenderTarget(device, larger);
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
        const SDL_Rect kept{0, 0, width_, height_};
        SDL_RenderCopy(device, handle, &kept, &kept);
        SDL_SetRenderTarget(device, current);
        SDL_RenderSetClipRect(device, deviceState.clip ? &*deviceState.clip : nullptr);
        ReleaseFramebuffer(handle);
        SDL_DestroyTexture(handle);
        device_->handle = larger;
    });
    width_ = made.x;
    height_ = made.y;
    shareScale_ = Vec2(full_) / Vec2(made);
}

Texture::~Texture() {
    if (state.target == this) state.target = nullptr;
    std::erase_if(state.uploads, [this](const Upload& upload) { return upload.texture == this; });
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (IsBatched(this)) Graphics::Flush();
    DriverThread::Post([texture = device_] {
        ReleaseFramebuffer(texture->handle);
        SDL_DestroyTexture(texture->handle);
    });
}

void Texture::Update(int left, int top, const Bitmap& bitmap) {
    if (bitmap.pixels.empty()) return;
    // Earlier fills may lie under these pixels.
    if (IsBatched(this) || HasUploads(this)) Graphics::Flush();
    ++version_;
    PostUpload(device_, {left, top, bitmap.width, bitmap.height}, PremultipliedPixels(bitmap));
}

void Texture::Fill(int left, int top, const Bitmap& bitmap) {
    if (bitmap.pixels.empty()) return;
    state.uploads.push_back({this, {left, top, bitmap.width, bitmap.height}, PremultipliedPixels(bitmap)});
}

void Graphics::SetTarget(const Texture* target) {
    Flush();
    Window::Open();
    if (!target && Window::IsOffscreen()) target = OffscreenOfWindowSize();
    state.target = target;
    if (target) ++target->version_;
    state.targetSize = target ? Vec2(target->Width(), target->Height()) : Vec2(Window::Size());
    state.visible = {{0, 0}, state.targetSize};
    DriverThread::Post([texture = target ? target->Device() : nullptr] {
        deviceState.clip.reset();
        SDL_SetRenderTarget(Window::Device(), texture ? texture->handle : nullptr);
        SDL_RenderSetClipRect(Window::Device(), nullptr);
    });
}

Vec2 Graphics::TargetSize() {
    return state.targetSize;
}

void Graphics::SetClip(std::optional<Bounds> pixels) {
    Flush();
    Window::Open();
    std::optional<SDL_Rect> clip;
    state.visible = {{0, 0}, state.targetSize};
    if (pixels) {
        const Cell low(glm::round(pixels->min));
        const Cell high(glm::round(pixels->max));
        clip = {low.x, static_cast<int>(state.targetSize.y) - high.y, high.x - low.x, high.y - low.y};
        // An empty rectangle would switch clipping off.
        if (SDL_RectEmpty(&*clip)) clip = {-2, -2, 1, 1};
        state.visible = {Vec2(clip->x, clip->y), Vec2(clip->x + clip->w, clip->y + clip->h)};
    }
    DriverThread::Post([clip] {
        deviceState.clip = clip;
        SDL_RenderSetClipRect(Window::Device(), clip ? &*clip : nullptr);
    });
}

void Graphics::Clear(Color color) {
    Flush();
    Window::Open();
    DriverThread::Post([fill = Premultiplied(color, Blend::replace)] {
        SDL_SetRenderDrawColor(Window::Device(), fill.r, fill.g, fill.b, fill.a);
        SDL_RenderClear(Window::Device());
    });
}

void Graphics::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, Blend blend) {
    if (state.recording) {
        if (!ChangesNothing(vertices, blend)) RecordDrawing(texture, vertices, false, blend);
        return;
    }
    constexpr int kOrder[] = {0, 1, 2};
    for (size_t first = 0; first + 3 <= vertices.size(); first += 3) {
        Append<3>(texture, &vertices[first], kOrder, blend);
    }
}

void Graphics::DrawQuad(const Texture* texture, const Vertex (&corners)[4], Blend blend) {
    if (state.recording) {
        if (!ChangesNothing(corners, blend)) RecordDrawing(texture, corners, true, blend);
        return;
    }
    constexpr int kOrder[] = {0, 1, 2, 0, 2, 3};
    Append<4>(texture, corners, kOrder, blend);
}

void Graphics::DrawRect(const TextureArea& area, Bounds pixels, Color color, Blend blend) {
    DrawQuad(area.texture,
             {{pixels.min, {area.topLeft.x, area.bottomRight.y}, color},
              {{pixels.max.x, pixels.min.y}, area.bottomRight, color},
              {pixels.max, {area.bottomRight.x, area.topLeft.y}, color},
              {{pixels.min.x, pixels.max.y}, area.topLeft, color}},
             blend);
}

void Graphics::Record(Recording* recording) {
    state.recording = recording;
}

void Graphics::Flush() {
    if (state.used == 0 && state.uploads.empty()) return;
    Window::Open();
    SendUploads();
    if (state.used == 0) return;
    std::vector<DeviceBatch> batches;
    batches.reserve(state.used);
    size_t total = 0;
    for (size_t index = 0; index < state.used; ++index) total += state.batches[index].count;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(total);
    for (size_t index = 0; index < state.used; ++index) {
        Batch& batch = state.batches[index];
        batches.push_back(
            {batch.texture->Device(), ModeOf(batch.blend), batch.clipped, vertices.size(), batch.count});
        vertices.insert(vertices.end(), batch.vertices.begin(),
                        batch.vertices.begin() + static_cast<long>(batch.count));
        batch.count = 0;
    }
    state.used = 0;
    DriverThread::Post([batches = std::move(batches), vertices = std::move(vertices)] {
        SDL_Renderer* const device = Window::Device();
        for (const DeviceBatch& batch : batches) {
            SDL_SetTextureBlendMode(batch.texture->handle, batch.mode);
            const size_t piece = batch.clipped ? kMostClippedVertices : batch.count;
            for (size_t first = 0; first < batch.count; first += piece) {
                SDL_RenderGeometry(device, batch.texture->handle, &vertices[batch.first + first],
                                   static_cast<int>(std::min(piece, batch.count - first)), nullptr, 0);
                // Otherwise the pieces would join again into one draw call.
                if (first + piece < batch.count) SDL_RenderFlush(device);
            }
        }
    });
}

Bitmap Graphics::ReadPixels() {
    Flush();
    Bitmap bitmap(static_cast<int>(state.targetSize.x), static_cast<int>(state.targetSize.y));
    DriverThread::Run([&bitmap] {
        SDL_RenderReadPixels(Window::Device(), nullptr, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(),
                             bitmap.width * 4);
    });
    return bitmap;
}

Bitmap Graphics::Screenshot() {
    SetTarget(nullptr);
    Bitmap bitmap = ReadPixels();
    for (Pixel& pixel : bitmap.pixels) pixel.a = 255;
    return bitmap;
}

void Graphics::Present() {
    Flush();
    Window::Present();
}

}  // namespace gm
