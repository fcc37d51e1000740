// Reads content/sprites: palette grids, copies with swapped ramps, computed shapes and surfaces.

#include <algorithm>
#include <optional>
#include <set>

#include "engine/base/strings.h"
#include "engine/content/fields.h"
#include "engine/render/atlas.h"
#include "engine/render/picture.h"
#include "engine/render/picture_shape.h"

namespace gm {
namespace {

constexpr std::string_view kFolder = "sprites";
constexpr char kTransparent = '.';
constexpr char kOutline = '#';
// Counts the copies, not the entries: a seventeenth entry may end the chain, but fails if it has a
// `from` of its own.
constexpr size_t kLongestChain = 16;
/// Leaves room in the atlas for two outlines.
constexpr int kLargestSide = Atlas::kLargestSide - 4;

/// The colour of each key of a grid.
using Colors = std::array<std::optional<Pixel>, 256>;

const Node& Palette() {
    return Catalogue::File("", "palette");
}

// Unsigned, so that a byte above 127 does not become a negative index into Colors. An empty key
// throws.
uint8_t KeyOf(const Node& color) {
    return static_cast<uint8_t>(color.Key().at(0));
}

// Later entries overwrite earlier ones with the same key: the ramps win over the fixed colours. A
// key that is never set stays empty, which PixelFor reports.
Colors PaletteColors() {
    Colors colors;
    colors[kTransparent] = Pixel{};
    const auto add = [&colors](const Node& group) {
        for (const Node& entry : group.Entries()) {
            const std::optional<Color> color = Color::Parse("#" + entry.AsText());
            if (!color) entry.Fail("expected a colour as rrggbb");
            const auto byte = [](float channel) { return static_cast<uint8_t>(RoundToInt(channel * 255)); };
            colors[KeyOf(entry)] = Pixel{byte(color->r), byte(color->g), byte(color->b), byte(color->a)};
        }
    };
    add(Palette()["fixed"]);
    for (const Node& ramp : Palette()["ramps"].Entries()) add(ramp);
    return colors;
}

// `place` is the node that named the ramp, so that the error points at the sprite and not at the
// palette.
const std::vector<Node>& Ramp(const std::string& name, const Node& place) {
    const Node& ramp = Palette()["ramps"][name];
    if (!ramp) place.Fail("the palette has no ramp '" + name + "'");
    return ramp.Entries();
}

/// A sprite's entry, followed by those that it is copied `from`.
class Entry {
public:
    // An unknown first key gives nothing, so that the loader can report a missing picture; a
    // broken `from` further on is a mistake in the content and fails.
    static std::optional<Entry> Find(std::string key) {
        const Node* node = Lookup(key);
        if (!node) return std::nullopt;
        Entry entry;
        while (true) {
            node->AllowKeys({"name", "from", "swap", "frames", "outline", "pivot", "hand", "slice", "shape",
                             "size", "colors", "dither", "thickness", "angle", "surface", "smooth"});
            entry.chain_.push_back(node);
            const Node& from = (*node)["from"];
            if (!from) return entry;
            if (entry.chain_.size() > kLongestChain) from.Fail("the sprite is copied from itself");
            const bool inOtherFile = from.AsText().find('/') != std::string::npos;
            // A bare name means the file of the entry that holds this `from`, not that of the
            // first entry: in "a/x", `from` "y" leads to "a/y", while "b/y" is taken as it stands.
            key = inOtherFile ? from.AsText() : key.substr(0, key.rfind('/') + 1) + from.AsText();
            node = Lookup(key);
            if (!node) from.Fail("there is no sprite '" + key + "'");
        }
    }

    const Node& Own() const { return *chain_.front(); }

    // The nearest entry that has the key supplies its whole value; lists are not merged. If none
    // has it, the sprite's own entry yields the absent node, which callers test or replace with a
    // default.
    const Node& operator[](std::string_view key) const {
        const auto holder = std::ranges::find_if(chain_, [key](const Node* node) { return node->Has(key); });
        return (holder == chain_.end() ? Own() : **holder)[key];
    }

    /// The palette after every swap on the way from the entry that has the frames to this one.
    Colors SwappedColors() const {
        // Going from the copy towards its source chains the swaps. If the source turns green into
        // red and the copy red into blue, red becomes blue first, and green then reads that blue.
        Colors colors = PaletteColors();
        for (const Node* node : chain_) {
            // Reading from the state before this entry lets it exchange two ramps: without the
            // snapshot, the second swap would read colours that the first had replaced.
            const Colors before = colors;
            for (const Node& swap : (*node)["swap"].Entries()) {
                const std::vector<Node>& from = Ramp(swap.Key(), swap);
                const std::vector<Node>& to = Ramp(swap.AsText(), swap);
                // When the ramps differ in length, the surplus keys of a longer first ramp keep
                // their colours.
                for (size_t step = 0; step < std::min(from.size(), to.size()); ++step) {
                    colors[KeyOf(from[step])] = before[KeyOf(to[step])];
                }
            }
            // This entry's own swaps still count, but those of entries behind it belong to frames
            // that are not used. A shape without frames goes through the whole chain.
            if (node->Has("frames")) break;
        }
        return colors;
    }

private:
    // Splits at the last slash, so the file part may itself contain slashes. A key without one
    // finds nothing.
    static const Node* Lookup(std::string_view key) {
        const size_t slash = key.rfind('/');
        if (slash == std::string::npos) return nullptr;
        for (const Node& node : Catalogue::File(kFolder, key.substr(0, slash)).Items()) {
            if (node.Require("name").AsText() == key.substr(slash + 1)) return &node;
        }
        return nullptr;
    }

    std::vector<const Node*> chain_;
};

Pixel PixelFor(char key, const Colors& colors, const Node& place) {
    const std::optional<Pixel>& pixel = colors[static_cast<uint8_t>(key)];
    if (!pixel) place.Fail(fmt::format("'{}' is not in the palette", key));
    return *pixel;
}

// Checks the size before any outline is added. An entry's outline and the outline look each
// lengthen a side by two, which is the four that the limit leaves free.
Cell CheckedSize(Vec2 size, const Node& place) {
    if (!(std::min(size.x, size.y) >= 1 && std::max(size.x, size.y) <= kLargestSide)) {
        place.Fail(fmt::format("a picture's sides must be 1 to {} pixels long", kLargestSide));
    }
    return size;
}

Bitmap ReadGrid(const Node& grid, const Colors& colors) {
    const std::vector<std::string> rows = Split(Trim(grid.AsText()), '\n');
    const Cell size = CheckedSize(Vec2(rows[0].size(), rows.size()), grid);
    Bitmap bitmap(size.x, size.y);
    for (int y = 0; y < size.y; ++y) {
        // Must come before the row is read, since the loop below indexes it up to the first row's
        // width.
        if (std::ssize(rows[y]) != size.x) {
            grid.Fail(fmt::format("row {} is {} wide, expected {}", y + 1, rows[y].size(), size.x));
        }
        for (int x = 0; x < size.x; ++x) bitmap.At(x, y) = PixelFor(rows[y][x], colors, grid);
    }
    return bitmap;
}

std::vector<Bitmap> ReadFrames(const Entry& entry, const Colors& colors) {
    std::vector<Bitmap> frames;
    for (const Node& grid : entry["frames"].Items()) {
        frames.push_back(ReadGrid(grid, colors));
        // Picture takes its size from the first frame alone, so a frame that differed would be
        // drawn with the wrong extent.
        if (frames.back().width != frames[0].width || frames.back().height != frames[0].height) {
            grid.Fail("all frames must be of one size");
        }
    }
    if (frames.empty()) entry.Own().Fail("a sprite needs frames, a shape or a surface");
    return frames;
}

Bitmap ReadShape(const Entry& entry, const Colors& colors) {
    if (!entry["size"]) entry.Own().Fail("a shape needs a size");
    const Cell size = CheckedSize(entry["size"].AsVec2(), entry["size"]);
    PictureShape shape{ReadValue<PictureShape::Kind>(entry["shape"]), size.x, size.y, {}};
    // One colour for each character, so "abc" gives three, from the first to the last. They come
    // from the swapped palette, so a copy can recolour a shape too.
    for (const char key : entry["colors"].TextOr(""))
        shape.colors.push_back(PixelFor(key, colors, entry["colors"]));
    // DrawShape needs at least one colour.
    if (shape.colors.empty()) shape.colors = {{255, 255, 255, 255}};
    shape.dither = entry["dither"].BoolOr(shape.dither);
    shape.thickness = entry["thickness"].FloatOr(shape.thickness);
    shape.angle = entry["angle"].FloatOr(shape.angle);
    return DrawShape(shape);
}

// The content gives widths without the outline, so a side of 3 becomes 4 on an outlined sprite.
// Without a slice all sides stay 0, outline or not.
Picture::Slice ReadSlice(const Node& node, int border) {
    if (!node) return {};
    const std::vector<Node>& sides = node.Items();
    if (sides.size() != 4) node.Fail("expected [left, top, right, bottom]");
    return {sides[0].AsInt() + border, sides[1].AsInt() + border, sides[2].AsInt() + border,
            sides[3].AsInt() + border};
}

Asset<Picture> ReadPicture(const Entry& entry) {
    // A surface wins over a shape, and a shape over frames, wherever in the chain they stand. A
    // surface keeps the central pivot from MakeSurface.
    if (const Node& surface = entry["surface"]) {
        const Filter filter = entry["smooth"].BoolOr(false) ? Filter::linear : Filter::nearest;
        return Picture::MakeSurface(CheckedSize(surface.AsVec2(), surface), filter);
    }
    const Colors colors = entry.SwappedColors();
    const bool isShape = static_cast<bool>(entry["shape"]);
    std::vector<Bitmap> frames = isShape ? std::vector{ReadShape(entry, colors)} : ReadFrames(entry, colors);
    // Taken before the outline enlarges the frames, as the border is added below: a shape 10 wide
    // has its pivot at 5, then at 6 of 12. Grids start from the top left corner.
    const Vec2 usualPivot = isShape ? Vec2(frames[0].width, frames[0].height) / 2 : Vec2(0, 0);
    const int border = entry["outline"].BoolOr(false) ? 1 : 0;
    if (border > 0) {
        for (Bitmap& frame : frames) frame = Outlined(frame, PixelFor(kOutline, colors, entry.Own()));
    }

    auto picture = Asset<Picture>::Make(std::move(frames));
    picture->pivot = (entry["pivot"] ? entry["pivot"].AsVec2() : usualPivot) + Vec2(border, border);
    // Without a hand the pivot serves, which already includes the border, so HandOffset is zero.
    picture->hand = entry["hand"] ? entry["hand"].AsVec2() + Vec2(border, border) : picture->pivot;
    picture->slice = ReadSlice(entry["slice"], border);
    return picture;
}

// Unlike Picture::Pixels, this does not wrap: of three frames, "key:2" is the last and "key:3"
// gives nothing. Surfaces are refused. The pivot, hand and slice are copied as they are, since the
// outline is already counted in them.
Asset<Picture> SingleFrame(std::string_view key, std::optional<int> frame) {
    const Asset<Picture> whole = Catalogue::Load<Picture>(key);
    if (!whole || whole->IsSurface() || !frame || *frame < 0 || *frame >= whole->FrameCount()) return {};
    auto picture = Asset<Picture>::Make(std::vector{whole->Pixels(*frame)});
    picture->pivot = whole->pivot;
    picture->hand = whole->hand;
    picture->slice = whole->slice;
    return picture;
}

std::shared_ptr<Resource> LoadPicture(const std::string& key) {
    Asset<Picture> picture;
    if (const size_t colon = key.find(':'); colon != std::string::npos) {
        picture = SingleFrame(key.substr(0, colon), ParseInt(key.substr(colon + 1)));
    } else if (const std::optional<Entry> entry = Entry::Find(key)) {
        picture = ReadPicture(*entry);
    }
    return picture ? picture->shared_from_this() : nullptr;
}

// Lists whole sprites only, not the "key:N" forms. Names need to be unique within a file, because
// Lookup stops at the first match and would never reach the second.
std::vector<std::string> PictureKeys() {
    std::vector<std::string> keys;
    for (const std::string& file : Catalogue::List(kFolder)) {
        std::set<std::string> names;
        for (const Node& node : Catalogue::File(kFolder, file).Items()) {
            const std::string& name = node.Require("name").AsText();
            if (!names.insert(name).second) node.Fail("the name '" + name + "' is used twice");
            keys.push_back(file + "/" + name);
        }
    }
    return keys;
}

}  // namespace

REGISTER_LOADER(Picture, LoadPicture, PictureKeys)

}  // namespace gm
