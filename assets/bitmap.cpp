// SPDX-License-Identifier: MIT
#include "assets/bitmap.h"

#include <cassert>
#include <stdexcept>
#include <string>

namespace assets {
namespace {

// The fixed sizes of the bitmap file header, the 40-byte info header (the only kind read or
// written), and an icon's directory and its single entry. Offsets below are sums of these; for
// example, a 4-bit bitmap's pixels start at 14 + 40 + 16 * 4 = 118.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kIconDirSize = 6;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 pixels per inch
// Icons are read and written only at this size. Their info header stores twice this height,
// because the colour rows and the mask are counted together.
constexpr int kIconSize = 32;
// Larger pictures than this are treated as a damaged header.
constexpr std::int64_t kMaxSide = 16384;

// Every decoding error goes through here, so decoders throw std::runtime_error with one common
// prefix; encoding errors use std::invalid_argument instead.
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("bitmap: " + what);
}

// Bytes of one row, padded to a multiple of four.
std::size_t rowStride(int width, int bitsPerPixel) {
    // Rounds the row's bits up to whole 32-bit words, then turns words into bytes. Width 5 at 4
    // bits is 20 bits, (20 + 31) / 32 = 1 word, so 4 bytes; width 10 at 24 bits is 240 bits, 8
    // words, so 32 bytes.
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) *
           4;
}

// Appends little-endian integers to one growing byte vector; each encoder builds its whole file in
// a single Writer and moves the bytes out at the end.
class Writer {
  public:
    void u8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
    // Low byte first, the files' byte order; u32 builds on u16 the same way.
    void u16(std::uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // A negative value is written as its two's-complement bit pattern.
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// Little-endian reads that throw instead of running past the end.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    // Each read checks its whole span with need before indexing, so a short file throws instead of
    // reading past the end.
    std::uint32_t u8(std::size_t at) const {
        need(at, 1);
        return data_[at];
    }
    std::uint32_t u16(std::size_t at) const {
        need(at, 2);
        return static_cast<std::uint32_t>(data_[at]) |
               (static_cast<std::uint32_t>(data_[at + 1]) << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        need(at, 4);
        // Built from two u16 reads; the need above already covers all four bytes.
        return u16(at) | (u16(at + 2) << 16);
    }
    std::int32_t i32(std::size_t at) const {
        const std::uint32_t v = u32(at);
        // Maps the unsigned pattern back to signed without an out-of-range cast. For 0xFFFFFFFF,
        // ~v is 0, giving -0 - 1 = -1; for 0x80000000, ~v is 0x7FFFFFFF, giving -2147483648.
        return v <= 0x7FFFFFFFu ? static_cast<std::int32_t>(v) : -static_cast<std::int32_t>(~v) - 1;
    }
    void need(std::size_t at, std::size_t count) const {
        // Compares count with the remaining length rather than adding at + count, so a huge offset
        // from a damaged header cannot wrap around and pass the check.
        if (at > data_.size() || count > data_.size() - at) fail("truncated data");
    }
    std::size_t size() const { return data_.size(); }

  private:
    std::span<const std::uint8_t> data_;
};

// Linear search of the 16 entries that returns the first matching index; a colour not in the
// palette aborts the encoding with std::invalid_argument.
int paletteIndex(std::uint32_t colour) {
    const auto& palette = standardPalette();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == colour) return static_cast<int>(i);
    }
    throw std::invalid_argument("bitmap: colour outside the 16-colour palette");
}

// Writes the 40-byte info header in file order. imageSize is the padded pixel byte count;
// coloursUsed is 16 for the 4-bit formats and 0 at 24 bits.
void writeInfoHeader(Writer& w, int width, int height, int bitsPerPixel, std::size_t imageSize,
                     std::uint32_t coloursUsed) {
    w.u32(kInfoHeaderSize);
    w.i32(width);
    w.i32(height);
    w.u16(1);  // planes
    w.u16(static_cast<std::uint32_t>(bitsPerPixel));
    w.u32(0);  // no compression
    w.u32(static_cast<std::uint32_t>(imageSize));
    w.i32(kPixelsPerMetre);
    w.i32(kPixelsPerMetre);
    w.u32(coloursUsed);
    w.u32(0);  // all colours important
}

// Each entry takes four bytes: blue, green, red, then zero. That is the reverse of the 0x00RRGGBB
// value's high-to-low bytes, so the 16 entries take 64 bytes.
void writePalette(Writer& w) {
    for (std::uint32_t colour : standardPalette()) {
        w.u8(colour);        // blue
        w.u8(colour >> 8);   // green
        w.u8(colour >> 16);  // red
        w.u8(0);
    }
}

// Rows bottom-up, two pixels a byte, high nibble first.
void writePixels4(Writer& w, const Image& image) {
    const std::size_t stride = rowStride(image.width, 4);
    for (int y = image.height - 1; y >= 0; --y) {
        std::size_t written = 0;
        // Pairs of pixels share a byte. With an odd width the last byte's low nibble is index 0;
        // for example, width 3 writes two bytes, then two zero bytes of padding reach the stride
        // of 4.
        for (int x = 0; x < image.width; x += 2) {
            const int high = paletteIndex(image.at(x, y));
            const int low = x + 1 < image.width ? paletteIndex(image.at(x + 1, y)) : 0;
            w.u8(static_cast<std::uint32_t>((high << 4) | low));
            ++written;
        }
        for (; written < stride; ++written) w.u8(0);
    }
}

// fileSize is the length of the whole file and pixelOffset is where the pixel rows begin;
// readBmpHeaders checks both against the actual bytes.
void writeFileHeader(Writer& w, std::size_t fileSize, std::size_t pixelOffset) {
    w.u8('B');
    w.u8('M');
    w.u32(static_cast<std::uint32_t>(fileSize));
    w.u32(0);  // two reserved words
    w.u32(static_cast<std::uint32_t>(pixelOffset));
}

// The parts of a BITMAPINFOHEADER that the decoders act on.
struct Dib {
    int width = 0;
    int height = 0;  // as stored; for an icon twice the picture height
    int bitsPerPixel = 0;
    // Filled only at 4 bits per pixel; empty at 24.
    std::vector<std::uint32_t> palette;
    std::size_t paletteEnd = 0;  // offset of the first byte after the palette
};

// Checks the header size, the sides' sign and bound, the plane count, the bit depth and the
// compression before anything is trusted, so later size arithmetic stays small. A negative height,
// which would mean top-down rows, is refused.
Dib readDib(const Reader& r, std::size_t at) {
    if (r.u32(at) != kInfoHeaderSize) fail("unsupported header size");
    const std::int64_t width = r.i32(at + 4);
    const std::int64_t height = r.i32(at + 8);
    if (width <= 0 || width > kMaxSide) fail("bad width");
    if (height <= 0 || height > kMaxSide) fail("bad height (only bottom-up pictures are read)");
    if (r.u16(at + 12) != 1) fail("bad plane count");
    Dib dib;
    dib.width = static_cast<int>(width);
    dib.height = static_cast<int>(height);
    dib.bitsPerPixel = static_cast<int>(r.u16(at + 14));
    if (dib.bitsPerPixel != 4 && dib.bitsPerPixel != 24) fail("unsupported bits per pixel");
    if (r.u32(at + 16) != 0) fail("compressed pictures are not read");
    std::size_t end = at + kInfoHeaderSize;
    if (dib.bitsPerPixel == 4) {
        const std::uint32_t used = r.u32(at + 32);
        // A colours-used field of 0 means the full 16. More than 16 could not all be reached by a
        // nibble and is refused. Entries are read as blue, green, red, reserved.
        const std::uint32_t count = used == 0 ? 16 : used;
        if (count > 16) fail("bad palette size");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t entry = end + 4 * i;
            dib.palette.push_back(rgb(r.u8(entry + 2), r.u8(entry + 1), r.u8(entry)));
        }
        // Moving end past the palette makes paletteEnd the start of an icon's pixel rows, since an
        // icon has no field giving that offset.
        end += 4 * static_cast<std::size_t>(count);
    }
    dib.paletteEnd = end;
    return dib;
}

// Reads `height` bottom-up rows starting at `offset` into a picture.
Image readPixels(const Reader& r, const Dib& dib, int height, std::size_t offset) {
    const std::size_t stride = rowStride(dib.width, dib.bitsPerPixel);
    // One up-front check covers every row, so the per-byte reads below cannot fail on length.
    r.need(offset, stride * static_cast<std::size_t>(height));
    Image image(dib.width, height);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up but the picture is top row first: for height 4, picture row 0
        // comes from stored row 3.
        const std::size_t row = offset + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < dib.width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            if (dib.bitsPerPixel == 24) {
                const std::size_t at = row + 3 * ux;
                image.put(x, y, rgb(r.u8(at + 2), r.u8(at + 1), r.u8(at)));
            } else {
                const std::uint32_t byte = r.u8(row + ux / 2);
                // Even x takes the high nibble, matching writePixels4.
                const std::uint32_t index = (ux % 2 == 0) ? byte >> 4 : byte & 0x0F;
                // Needed when the palette has fewer than 16 entries and a nibble points past its
                // end.
                if (index >= dib.palette.size()) fail("pixel outside the palette");
                image.put(x, y, dib.palette[index]);
            }
        }
    }
    return image;
}

// The headers of a .bmp file, plus where its pixel rows start as the file header states.
struct BmpFile {
    Dib dib;
    std::size_t pixelOffset = 0;
};

BmpFile readBmpHeaders(const Reader& r) {
    // Both fixed headers must be present before any field is read. The stored file size must equal
    // the byte count exactly, so trailing bytes are refused as well as missing ones.
    r.need(0, kFileHeaderSize + kInfoHeaderSize);
    if (r.u8(0) != 'B' || r.u8(1) != 'M') fail("not a bitmap");
    if (r.u32(2) != r.size()) fail("file size does not match its header");
    BmpFile file;
    file.pixelOffset = r.u32(10);
    file.dib = readDib(r, kFileHeaderSize);
    // The pixel offset may lie beyond the palette but never inside the headers or the palette.
    if (file.pixelOffset < file.dib.paletteEnd) fail("pixels overlap the headers");
    return file;
}

// The icon's single image and the byte range its directory entry gives for it.
struct IcoFile {
    Dib dib;
    std::size_t imageOffset = 0;
    std::size_t imageEnd = 0;
};

IcoFile readIcoHeaders(const Reader& r) {
    r.need(0, kIconDirSize + kIconEntrySize);
    if (r.u16(0) != 0 || r.u16(2) != 1) fail("not an icon");
    if (r.u16(4) != 1) fail("only icons with one entry are read");
    const std::size_t entry = kIconDirSize;
    // The entry's width and height bytes must both be 32.
    if (r.u8(entry) != kIconSize || r.u8(entry + 1) != kIconSize) fail("icon entry is not 32 x 32");
    IcoFile file;
    const std::size_t length = r.u32(entry + 8);
    file.imageOffset = r.u32(entry + 12);
    if (file.imageOffset < kIconDirSize + kIconEntrySize) fail("icon image overlaps the directory");
    // Checking the range first guarantees that imageOffset + length on the next line fits within
    // the data.
    r.need(file.imageOffset, length);
    file.imageEnd = file.imageOffset + length;
    file.dib = readDib(r, file.imageOffset);
    // The stored height is 64: 32 colour rows plus 32 mask rows.
    if (file.dib.width != kIconSize || file.dib.height != 2 * kIconSize ||
        file.dib.bitsPerPixel != 4)
        fail("icon image is not 32 x 32 at 4 bits per pixel");
    // 16 bytes per colour row times 32 gives 512, plus 4 bytes per mask row times 32 gives 128,
    // for 640 bytes after the palette.
    const std::size_t needed =
        rowStride(kIconSize, 4) * kIconSize + rowStride(kIconSize, 1) * kIconSize;
    // The first test keeps the subtraction in the second from wrapping around.
    if (file.dib.paletteEnd > file.imageEnd || needed > file.imageEnd - file.dib.paletteEnd)
        fail("icon image is shorter than its pixels");
    return file;
}

}  // namespace

// The pixels are sized w * h and filled with one colour; the assert applies only in builds that
// keep asserts.
Image::Image(int w, int h, std::uint32_t fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {
    assert(w >= 0 && h >= 0);
}

// Pixels are indexed as y * width + x, row-major.
std::uint32_t Image::at(int x, int y) const {
    assert(contains(x, y) && "pixel outside the picture");
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

// Writes out of bounds are dropped silently rather than asserted, unlike at.
void Image::put(int x, int y, std::uint32_t colour) {
    if (!contains(x, y)) return;
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x)] = colour;
}

// A function-local static built on the first call. Its index order is what the 4-bit files store.
const std::array<std::uint32_t, 16>& standardPalette() {
    static const std::array<std::uint32_t, 16> palette{
        rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
        rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
        rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255),
    };
    return palette;
}

// The pixels start at offset 118. For a 3 x 2 picture the stride is 4, imageSize is 8 and the file
// is 126 bytes.
std::vector<std::uint8_t> encodeBmp4(const Image& image) {
    const std::size_t imageSize =
        rowStride(image.width, 4) * static_cast<std::size_t>(image.height);
    const std::size_t offset = kFileHeaderSize + kInfoHeaderSize + 16 * 4;
    Writer w;
    writeFileHeader(w, offset + imageSize, offset);
    writeInfoHeader(w, image.width, image.height, 4, imageSize, 16);
    writePalette(w);
    writePixels4(w, image);
    return std::move(w.bytes());
}

// No palette, so the pixels start at 54. Each pixel is written blue, green, red; at width 3 a row
// is 9 bytes, padded to a stride of 12.
std::vector<std::uint8_t> encodeBmp24(const Image& image) {
    const std::size_t stride = rowStride(image.width, 24);
    const std::size_t imageSize = stride * static_cast<std::size_t>(image.height);
    const std::size_t offset = kFileHeaderSize + kInfoHeaderSize;
    Writer w;
    writeFileHeader(w, offset + imageSize, offset);
    writeInfoHeader(w, image.width, image.height, 24, imageSize, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t c = image.at(x, y);
            w.u8(c);
            w.u8(c >> 8);
            w.u8(c >> 16);
        }
        for (std::size_t i = 3 * static_cast<std::size_t>(image.width); i < stride; ++i) w.u8(0);
    }
    return std::move(w.bytes());
}

// Rejects any size other than 32 x 32 before writing anything.
std::vector<std::uint8_t> encodeIco4(const Image& image) {
    if (image.width != kIconSize || image.height != kIconSize)
        throw std::invalid_argument("bitmap: an icon is 32 x 32");
    const std::size_t colourBytes = rowStride(kIconSize, 4) * kIconSize;
    const std::size_t maskBytes = rowStride(kIconSize, 1) * kIconSize;
    // 40 + 64 + 512 + 128 = 744 bytes of image data after the directory.
    const std::size_t length = kInfoHeaderSize + 16 * 4 + colourBytes + maskBytes;
    Writer w;
    w.u16(0);  // reserved
    w.u16(1);  // an icon
    w.u16(1);  // one entry
    w.u8(kIconSize);
    w.u8(kIconSize);
    w.u8(16);  // colours
    w.u8(0);
    w.u16(1);  // planes
    w.u16(4);  // bits per pixel
    w.u32(static_cast<std::uint32_t>(length));
    // The image starts at byte 22, right after the directory and its single entry.
    w.u32(kIconDirSize + kIconEntrySize);
    // The image's header counts the colour bitmap and the mask together.
    writeInfoHeader(w, kIconSize, 2 * kIconSize, 4, colourBytes + maskBytes, 16);
    writePalette(w);
    writePixels4(w, image);
    // The all-zero mask must follow the colour rows to make up the 640 bytes readIcoHeaders
    // requires.
    for (std::size_t i = 0; i < maskBytes; ++i) w.u8(0);  // every pixel opaque
    return std::move(w.bytes());
}

// A bitmap has no mask, so transparentPixels is 0.
BitmapInfo decodeBmpInfo(std::span<const std::uint8_t> file) {
    const Reader r(file);
    const BmpFile bmp = readBmpHeaders(r);
    return {bmp.dib.width, bmp.dib.height, bmp.dib.bitsPerPixel, bmp.dib.palette, 0};
}

Image decodeBmp(std::span<const std::uint8_t> file) {
    const Reader r(file);
    const BmpFile bmp = readBmpHeaders(r);
    return readPixels(r, bmp.dib, bmp.dib.height, bmp.pixelOffset);
}

BitmapInfo decodeIcoInfo(std::span<const std::uint8_t> file) {
    const Reader r(file);
    const IcoFile ico = readIcoHeaders(r);
    // The AND mask follows the colour rows: one bit a pixel, set where transparent.
    const std::size_t maskStart = ico.dib.paletteEnd + rowStride(kIconSize, 4) * kIconSize;
    const std::size_t maskStride = rowStride(kIconSize, 1);
    int transparent = 0;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            const std::uint32_t byte =
                r.u8(maskStart + static_cast<std::size_t>(y) * maskStride + ux / 8);
            // The most significant bit is the leftmost pixel. Rows are only counted, so their
            // bottom-up order does not matter here.
            if ((byte >> (7 - ux % 8)) & 1u) ++transparent;
        }
    }
    return {kIconSize, kIconSize, 4, ico.dib.palette, transparent};
}

Image decodeIco(std::span<const std::uint8_t> file) {
    const Reader r(file);
    const IcoFile ico = readIcoHeaders(r);
    // Reads kIconSize rows rather than the stored 64, so the mask is not decoded as colour.
    return readPixels(r, ico.dib, kIconSize, ico.dib.paletteEnd);
}

}  // namespace assets
