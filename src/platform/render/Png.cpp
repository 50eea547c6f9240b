/*
 * Turns pictures into PNG bytes and back through libpng, and can splice text chunks into a
 * finished PNG without decoding it. Encoding and decoding have the same shape: the public function
 * checks its input, creates the libpng structs, owns the buffers and the error sink, and calls a
 * small setjmp function that returns false when libpng jumps out. It then destroys the structs on
 * either outcome and logs the sink's message. Decoding also looks at the raw bytes first,
 * comparing the header's size and the stated chunk lengths with the limits before libpng starts.
 */
#include "platform/render/Png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"

// libpng reports errors by longjmp. Each setjmp below sits in a small function whose own
// locals are all trivial, so the jump skips no destructor; buffers live in the caller.

namespace tb {
namespace {

// Carries the error text from onPngError to the public function that logs it. The text is copied
// because libpng may build a message in a buffer that is gone after the jump.
struct ErrorSink {
    char message[256] = "unknown error";
};

void onPngError(png_structp png, png_const_charp msg) {
    if (auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png)))
        std::snprintf(sink->message, sizeof sink->message, "%s", msg ? msg : "unknown error");
    // libpng requires that an error handler does not return. The jump lands in the setjmp of
    // encodeInto or decodeInto, whichever is running.
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// ---- encoding ----

void onWrite(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Raised only after the catch block has ended: a longjmp out of the handler would skip the
    // clean-up of the caught exception. The exception itself must not escape either, since it
    // would have to unwind through libpng's C frames.
    if (!ok) png_error(png, "out of memory");
}

// Has nothing to do, but must be given: without a flush function libpng falls back on its own,
// which takes the io pointer for a FILE, and here it is a vector.
void onFlush(png_structp) {}

bool encodeInto(png_structp png, png_infop info, const Image& image, int level,
                std::span<png_text> texts) {
    // An error in any libpng call below returns here a second time with a non-zero value, so the
    // function ends with false and leaves destroying the structs to encodePng.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Has to come before png_write_info, which is what writes the text chunks, ahead of the
    // pixels.
    if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, level);
    // Compressed data goes out in chunks of this size, so a larger buffer means fewer chunks and
    // fewer calls of onWrite.
    png_set_compression_buffer_size(png, 64 * 1024);
    png_write_info(png, info);
    const std::uint8_t* row = image.data();
    for (int y = 0; y < image.height(); ++y, row += image.stride()) png_write_row(png, row);
    png_write_end(png, nullptr);
    return true;
}

// ---- decoding ----

// Far above any text or profile chunk a picture of ours or a camera's holds.
constexpr png_alloc_size_t kChunkMallocMax = 8u << 20;

// A read position over bytes the caller owns. pos never passes size, which onRead relies on when
// it subtracts the two.
struct ReadSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void onRead(png_structp png, png_bytep out, size_t length) {
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    // Compares with what is left rather than adding length to pos, so the sum cannot wrap. With
    // size 100 and pos 90, a request for 10 bytes passes and one for 11 stops the decode.
    if (length > src->size - src->pos) png_error(png, "file is truncated");
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

// rows holds pointers into pixels, so pixels must not change size once rows is filled.
struct Decoded {
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

bool decodeInto(png_structp png, png_infop info, Decoded& out, const PngLimits& limits,
                std::vector<PngText>* texts) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Ancillary chunks too: a file read back from disk with any damage is refused, not
    // half-trusted.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    // Clamped before it becomes unsigned: a maxSide of -1 would otherwise turn into 4294967295,
    // and one above kMaxSide would let through sides that Image refuses.
    const auto side = static_cast<png_uint_32>(std::clamp(limits.maxSide, 1, Image::kMaxSide));
    png_set_user_limits(png, side, side);
    // A chunk's buffer is allocated at its stated length before its bytes are read: a few bytes
    // claiming a huge text chunk would otherwise cost that much memory. Pixels are streamed and
    // not bound by this.
    png_set_chunk_malloc_max(png, kChunkMallocMax);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    // png_read_info has already refused sides above the user limit, at most 16384, so the casts to
    // int keep their values.
    if (!Image::validSize(static_cast<int>(width), static_cast<int>(height)) ||
        static_cast<std::size_t>(width) * height > limits.maxPixels)
        png_error(png, "picture too large");

    // The steps from here turn each colour type into four 8-bit channels. A 1-bit grey picture
    // without tRNS is widened to 8 bits, then to RGB, and gets 0xff as its fourth byte. A palette
    // picture with tRNS becomes RGB and takes its alpha from tRNS.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Only for pictures with neither an alpha channel nor tRNS, as the others already have their
    // fourth byte.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row size is only up to date after png_read_update_info. Each row pointer below is given
    // width * 4 bytes, so a longer row would be written past its place.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
        png_error(png, "unexpected row layout after conversion");

    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // A bad_alloc from here passes through no libpng frame, since decodePng called this function
    // directly and catches it there.
    out.pixels.resize(stride * height);
    out.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) out.rows[y] = out.pixels.data() + y * stride;
    png_read_image(png, out.rows.data());
    // Reads to IEND so damage after the pixels is found as well.
    png_read_end(png, texts ? info : nullptr);
    out.width = width;
    out.height = height;
    return true;
}

bool validKeyword(std::string_view k) {
    if (k.empty() || k.size() > 79 || k.front() == ' ' || k.back() == ' ') return false;
    // Compared as unsigned because a plain char may be signed: the Latin-1 byte 0xE9 would then be
    // negative and be refused as a control character.
    for (char c : k)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127) return false;
    return true;
}

void collectTexts(png_structp png, png_infop info, std::vector<PngText>& texts) {
    png_textp chunks = nullptr;
    int count = 0;
    png_get_text(png, info, &chunks, &count);
    for (int i = 0; i < count; ++i) {
        const png_text& t = chunks[i];
        // In libpng a compression value above 0 marks an iTXt chunk, whose length is kept in
        // itxt_length; tEXt and zTXt use text_length.
        const std::size_t length = t.compression > 0 ? t.itxt_length : t.text_length;
        texts.push_back({t.key ? t.key : "", t.text ? std::string(t.text, length) : std::string()});
    }
}

// ---- chunk stream ----

std::uint32_t be32(const std::uint8_t* p) {
    // Each byte is widened to 32 bits before the shift, since a byte of 128 or more shifted by 24
    // would not fit an int. The bytes 0, 0, 1, 2 give 258.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void appendChunk(std::vector<std::uint8_t>& out, const char type[4], std::span<const std::uint8_t> data) {
    putBe32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length field, because a chunk's CRC covers its type and data but not its
    // length. Five bytes of data make a chunk of 4 + 4 + 5 + 4 = 17 bytes.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBe32(out, static_cast<std::uint32_t>(
                     crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// libpng allocates a chunk's buffer at its stated length before reading it, whatever limit is
// set, so a few bytes claiming a huge chunk would cost that much: the lengths are checked here
// against the bytes there are. Nothing when they fit.
const char* badChunkLength(std::span<const std::uint8_t> png) {
    // Starts after the 8-byte signature. A chunk takes 12 bytes besides its data (length, type,
    // CRC), and the loop condition makes sure that those are there, so the subtraction below
    // cannot wrap. A shorter tail just ends the walk, and onRead reports it if libpng asks for
    // more.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(png.data() + at);
        const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        if (length > png.size() - at - 12) return "a chunk is longer than the file";
        if (type != "IDAT" && length > kChunkMallocMax) return "a chunk is too large";
        // What follows the end chunk is not read by the decoder, so its lengths do not matter.
        if (type == "IEND") break;
        at += 12 + length;
    }
    return nullptr;
}

// The keyword of a text chunk's data (up to its NUL).
std::string_view chunkKeyword(std::span<const std::uint8_t> data) {
    const auto* begin = reinterpret_cast<const char*>(data.data());
    const std::string_view all(begin, data.size());
    // Without a NUL, find gives npos and the whole of the data counts as the keyword.
    return all.substr(0, all.find('\0'));
}

}  // namespace

// Walks the chunks once, checking each length and CRC, and copies them to out as raw bytes, so the
// pixel data stays as it was. Any fault returns an empty vector rather than the part already
// copied.
std::vector<std::uint8_t> withPngTexts(std::span<const std::uint8_t> png, std::span<const PngText> texts) {
    for (const PngText& t : texts)
        if (!validKeyword(t.keyword)) {
            Log::errorf("PNG text refused: bad keyword \"{}\"", t.keyword);
            return {};
        }
    if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) return {};
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
    out.reserve(png.size() + 1024);
    std::size_t at = 8;
    bool first = true;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = be32(png.data() + at);
        if (length > png.size() - at - 12) return {};
        const std::uint8_t* type = png.data() + at + 4;
        const std::span<const std::uint8_t> data = png.subspan(at + 8, length);
        const std::uint32_t crc = be32(png.data() + at + 8 + length);
        // The CRC is taken over type and data together, which lie next to each other: length + 4
        // bytes from type on.
        if (crc32(0, type, static_cast<uInt>(length + 4)) != crc) return {};
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        // Refuses two cases at once: a first chunk that is not IHDR, and an IHDR anywhere later.
        if (first != (name == "IHDR")) return {};
        bool replaced = false;
        if (name == "tEXt" || name == "zTXt" || name == "iTXt")
            for (const PngText& t : texts) replaced = replaced || chunkKeyword(data) == t.keyword;
        // A text chunk whose keyword is among the new ones is dropped here, wherever it stands.
        // The new one has its fixed place after the header.
        if (!replaced) out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(at),
                                  png.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        at += 12 + length;
        if (first) {
            for (const PngText& t : texts) {
                // keyword NUL, compression flag 0, method 0, no language NUL, no translation NUL, text
                std::vector<std::uint8_t> body(t.keyword.begin(), t.keyword.end());
                // The keyword Title with the text Hi gives a body of 5 + 5 + 2 = 12 bytes, and so
                // a chunk of 24.
                body.insert(body.end(), {0, 0, 0, 0, 0});
                body.insert(body.end(), t.text.begin(), t.text.end());
                appendChunk(out, "iTXt", body);
            }
            first = false;
        }
        // Bytes after the end are no part of the picture (decoders ignore them too): left behind.
        if (name == "IEND") return out;
    }
    // Reached when the bytes run out before an end chunk, so a cut-off file is refused even if
    // each chunk before the cut was whole.
    return {};
}

std::vector<std::uint8_t> encodePng(const Image& image, int level) {
    return encodePng(image, level, {});
}

std::vector<std::uint8_t> encodePng(const Image& image, int level, std::span<const PngText> texts) {
    std::vector<std::uint8_t> out;
    for (const PngText& t : texts)
        if (!validKeyword(t.keyword)) {
            Log::errorf("PNG encode failed: bad text keyword \"{}\"", t.keyword);
            return out;
        }
    if (image.empty()) {
        Log::error("PNG encode failed: the picture is empty");
        return out;
    }
    if (level < 0 || level > 9) {
        Log::errorf("PNG encode: compression level {} is out of range, using {}", level,
                    std::clamp(level, 0, 9));
        // Without this a level above 9 would go on to zlib, which takes no such level.
        level = std::clamp(level, 0, 9);
    }
    ErrorSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        Log::error("PNG encode failed: libpng could not start");
        return {};
    }
    bool ok = false;
    try {
        out.reserve(64 * 1024);
        png_set_write_fn(png, &out, onWrite, onFlush);
        // The entries start zeroed, so the language fields stay null and are written as empty.
        // They point into the strings of texts, which must stay alive and unchanged until
        // encodeInto returns.
        std::vector<png_text> chunks(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            png_text& c = chunks[i];
            c.compression = PNG_ITXT_COMPRESSION_NONE;
            // libpng's struct asks for a plain char pointer, but png_set_text makes its own copy
            // and does not write through this one.
            c.key = const_cast<char*>(texts[i].keyword.c_str());
            c.text = const_cast<char*>(texts[i].text.c_str());
            c.itxt_length = texts[i].text.size();
        }
        ok = encodeInto(png, info, image, level, chunks);
    } catch (const std::bad_alloc&) {
        std::snprintf(sink.message, sizeof sink.message, "out of memory");
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        Log::errorf("PNG encode failed: {}", sink.message);
        // Returns a new vector, not out, which may already hold the start of a file. Callers take
        // an empty result as the sign of failure.
        return {};
    }
    return out;
}

// Reads only the first 24 bytes: 8 of signature, 4 of length, 4 of type, then the width at 16 and
// the height at 20. It checks neither the CRC nor the range, so a side may come back as 0 or as
// far more than Image accepts.
std::optional<PngSize> pngSize(std::span<const std::uint8_t> bytes) {
    // Signature, then the first chunk: length 13, "IHDR", width and height big-endian.
    static constexpr std::uint8_t kIhdr[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (bytes.size() < 24 || png_sig_cmp(bytes.data(), 0, 8) != 0 ||
        std::memcmp(bytes.data() + 8, kIhdr, sizeof kIhdr) != 0)
        return std::nullopt;
    auto word = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
               std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
    };
    return PngSize{word(16), word(20)};
}

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes) {
    return decodePng(bytes, PngLimits{});
}

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const PngLimits& limits) {
    return decodePng(bytes, limits, nullptr);
}

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const PngLimits& limits,
                               std::vector<PngText>* texts) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        Log::error("PNG decode failed: not a PNG file");
        return std::nullopt;
    }
    // Refused before libpng allocates anything for it.
    if (const auto size = pngSize(bytes);
        size && (size->width > static_cast<std::uint32_t>(limits.maxSide) ||
                 size->height > static_cast<std::uint32_t>(limits.maxSide) ||
                 std::uint64_t{size->width} * size->height > limits.maxPixels)) {
        Log::errorf("PNG decode refused: {} x {} is larger than {} pixels a side or {} pixels in all",
                    size->width, size->height, limits.maxSide, limits.maxPixels);
        return std::nullopt;
    }
    // Comes after the signature check because the walk starts at byte 8 and takes the first eight
    // for granted.
    if (const char* why = badChunkLength(bytes)) {
        Log::errorf("PNG decode failed: {}", why);
        return std::nullopt;
    }
    ErrorSink sink;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        Log::error("PNG decode failed: libpng could not start");
        return std::nullopt;
    }
    // libpng keeps a pointer to source and onRead moves its position, so it has to live as long as
    // the decoding.
    ReadSource source{bytes.data(), bytes.size(), 0};
    Decoded decoded;
    bool ok = false;
    try {
        png_set_read_fn(png, &source, onRead);
        ok = decodeInto(png, info, decoded, limits, texts);
        // Done only after a full decode, so a refused file adds nothing to texts. It must also
        // come before the structs are destroyed, since info owns the strings.
        if (ok && texts) collectTexts(png, info, *texts);
    } catch (const std::bad_alloc&) {
        std::snprintf(sink.message, sizeof sink.message, "out of memory");
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        Log::errorf("PNG decode failed: {}", sink.message);
        return std::nullopt;
    }
    return Image::fromRgba(static_cast<int>(decoded.width), static_cast<int>(decoded.height),
                           std::move(decoded.pixels));
}

// A file that cannot be decoded leaves two log lines: the reason from decodePng, which does not
// know the path, and then the path.
std::optional<Image> loadPng(const std::filesystem::path& path) {
    const auto bytes = files::readAll(path);  // logs why it could not
    if (!bytes) return std::nullopt;
    auto image = decodePng(*bytes);
    if (!image) Log::errorf("PNG load failed for {}", path.string());
    return image;
}

}  // namespace tb
