/* The least a program can do for Quorvel's conversions with the same codec
 * libraries: a lower bound for the whole-process benchmark, not a program
 * anyone should use. It trusts its input, checks little and frees nothing.
 *
 *   quorvel_floor [-s] IMAGE OUT.cur [HOT_X HOT_Y]   JPEG, PNG or 24/32-bit BMP
 *   quorvel_floor [-s] GIF OUT.ani                   every frame, 100 ms each
 *
 * It writes the output in place. With -s it writes it as safely as Quorvel
 * must, in the least a program can do for that: a new file beside it,
 * flushed to the disk, then renamed over it, so that a crash leaves the old
 * file or the new one and never a part of either.
 *
 * It decodes the way the engine does, so the two are compared on the same
 * work: a JPEG through libjpeg-turbo's scaled transform (1/8, 1/4 or 1/2,
 * keeping at least 4 x 32 pixels a side), PNG and BMP rows averaged in
 * blocks as they arrive, then a separable Lanczos-3 to 32x32. */

#include <math.h>
#include <stdint.h>
#include <stdio.h> /* before jpeglib.h, which uses FILE */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <spng.h>

/* Converts one picture to a 32x32 cursor, or a GIF to an animated one, in a single pass from main
   to write_file. A still is loaded whole, decoded by the function its leading bytes select,
   resized and encoded; a GIF is composed frame by frame on a shared canvas, and each frame takes
   the same resize and encode steps into one output buffer. Large PNG, BMP and GIF pixels pass
   through a Reducer first, so the costly Lanczos filter sees a small image. Failures the program
   detects end in die, so the helpers hand back no error codes. */
#define SIDE 32
/* The least size, 128 pixels, that the shorter side keeps after the cheap reduction of a larger
   picture. It leaves the final filter about four source pixels per output pixel; a smaller value
   would let the coarse block averages show in the result. */
#define KEEP (4 * SIDE)

static void die(const char *why) {
    fprintf(stderr, "quorvel_floor: %s\n", why);
    exit(1);
}

/* A request for zero bytes becomes one byte, because malloc(0) may return null, which would be
   mistaken for exhausted memory. Callers can use the result unchecked, but its contents are
   uninitialised. */
static void *grab(size_t bytes) {
    void *p = malloc(bytes ? bytes : 1);
    if (!p) die("out of memory");
    return p;
}

static unsigned char *read_file(const char *path, size_t *size) {
    FILE *f = fopen(path, "rb");
    if (!f) die("cannot open the input");
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char *data = grab((size_t)n);
    if (fread(data, 1, (size_t)n, f) != (size_t)n) die("cannot read the input");
    fclose(f);
    *size = (size_t)n;
    return data;
}

/* Rows of RGBA in, each block of factor x factor pixels out as its
 * alpha-weighted mean, so a large image is never held whole. */
typedef struct {
    /* The output sizes are rounded up, so leftover pixels at the right and bottom get a block of
       their own: width 10 with factor 4 gives out_width 3, the last block covering two columns. */
    int width, height, factor, out_width, out_height;
    /* row counts all the rows received so far, band_rows only those summed since the last flush. */
    int row, band_rows;
    /* Sums are 64-bit because one opaque white pixel adds 65,025 to a colour sum, and 32 bits
       would overflow after about 66,000 such pixels in one block. */
    uint64_t *sums; /* R*A, G*A, B*A, A and a pixel count per output pixel */
    unsigned char *out;
} Reducer;

/* Both buffers belong to the caller, who must free sums and out if it starts a reducer again. The
   sums must start at zero, as reducer_add only adds to them. */
static void reducer_init(Reducer *r, int width, int height, int factor) {
    r->width = width;
    r->height = height;
    r->factor = factor;
    r->out_width = (width + factor - 1) / factor;
    r->out_height = (height + factor - 1) / factor;
    r->row = r->band_rows = 0;
    r->sums = calloc((size_t)r->out_width * 5, sizeof(uint64_t));
    r->out = grab((size_t)r->out_width * r->out_height * 4);
}

static void reducer_flush(Reducer *r) {
    /* row has already moved past the band, hence the minus one. With factor 4, the flush after row
       4 writes output row 3 / 4 = 0, and a short last band ending at row 10 writes row 9 / 4 = 2. */
    unsigned char *to = r->out + (size_t)(r->row - 1) / r->factor * r->out_width * 4;
    for (int x = 0; x < r->out_width; ++x) {
        uint64_t *s = r->sums + (size_t)x * 5;
        if (s[3]) {
            /* Dividing by the summed alpha keeps hidden colour out of the mean; adding half the
               divisor rounds to nearest. An opaque red of 200 beside a transparent pixel gives
               (51000 + 127) / 255 = 200, not 100. */
            for (int c = 0; c < 3; ++c) to[x * 4 + c] = (unsigned char)((s[c] + s[3] / 2) / s[3]);
        } else {
            to[x * 4] = to[x * 4 + 1] = to[x * 4 + 2] = 0;
        }
        /* Alpha is divided by the pixels actually counted, not by factor squared, so partial
           blocks at the edges don't fade. The count can't be zero: each output column covers at
           least one source column, and a flush follows at least one row. */
        to[x * 4 + 3] = (unsigned char)((s[3] + s[4] / 2) / s[4]);
    }
    memset(r->sums, 0, (size_t)r->out_width * 5 * sizeof(uint64_t));
    r->band_rows = 0;
}

static void reducer_add(Reducer *r, const unsigned char *rgba) {
    /* With factor 1 the rows are copied straight through, and the sums and band_rows stay unused. */
    if (r->factor == 1) {
        memcpy(r->out + (size_t)r->row * r->width * 4, rgba, (size_t)r->width * 4);
        ++r->row;
        return;
    }
    for (int x = 0; x < r->width; ++x) {
        uint64_t *s = r->sums + (size_t)(x / r->factor) * 5;
        const unsigned a = rgba[x * 4 + 3];
        s[0] += rgba[x * 4] * a;
        s[1] += rgba[x * 4 + 1] * a;
        s[2] += rgba[x * 4 + 2] * a;
        s[3] += a;
        s[4] += 1;
    }
    ++r->row;
    /* The second condition flushes a last band shorter than factor. It relies on the caller adding
       exactly height rows, from the top down. */
    if (++r->band_rows == r->factor || r->row == r->height) reducer_flush(r);
}

/* Integer division rounds down, so the reduced shorter side stays at KEEP or above: 1000x600 gives
   600 / 128 = 4 and a 250x150 image. Anything under 256 on its shorter side gets 1, meaning no
   reduction. */
static int block_factor(int width, int height) {
    const int shorter = width < height ? width : height;
    return shorter / KEEP > 1 ? shorter / KEEP : 1;
}

/* Lanczos-3 weights for one axis, widened when shrinking. */
typedef struct {
    /* For each output pixel, the first source pixel it reads and how many follow, already clipped
       to the image. */
    int first[SIDE], count[SIDE];
    float *weights; /* SIDE rows of `taps` */
    int taps;
} Axis;

static double lanczos3(double x) {
    /* The formula below would be 0 / 0 here; 1 is its limit. */
    if (x == 0.0) return 1.0;
    if (x <= -3.0 || x >= 3.0) return 0.0;
    const double px = M_PI * x;
    return 3.0 * sin(px) * sin(px / 3.0) / (px * px);
}

static void axis_init(Axis *a, int source) {
    const double scale = (double)source / SIDE;
    const double stretch = scale > 1.0 ? scale : 1.0;
    const double support = 3.0 * stretch;
    /* Room for the widest window after rounding outwards at both ends. A source of 128 has scale 4
       and support 12, so taps is 26; output pixel 16 is centred on 66 and reads pixels 54 to 77,
       which is 24 of them. */
    a->taps = (int)ceil(support) * 2 + 2;
    a->weights = grab(sizeof(float) * SIDE * a->taps);
    for (int i = 0; i < SIDE; ++i) {
        const double centre = (i + 0.5) * scale;
        int lo = (int)floor(centre - support), hi = (int)ceil(centre + support);
        if (lo < 0) lo = 0;
        if (hi > source) hi = source;
        double total = 0.0;
        float *w = a->weights + (size_t)i * a->taps;
        /* Stores each weight and sums it in the same expression. Distances run between pixel
           centres, hence the 0.5, and are divided by stretch so that the filter widens as the
           image shrinks. */
        for (int j = lo; j < hi && j - lo < a->taps; ++j) total += w[j - lo] = (float)lanczos3((j + 0.5 - centre) / stretch);
        a->first[i] = lo;
        a->count[i] = hi - lo < a->taps ? hi - lo : a->taps;
        /* Normalising makes the weights add up to 1 even where the window was cut at an edge, so a
           flat area keeps its value and borders don't darken. */
        for (int k = 0; k < a->count[i]; ++k) w[k] = (float)(w[k] / total);
    }
}

/* RGBA of any size to 32x32, on premultiplied colour, four source rows at a
 * time so that their sums proceed side by side (GCC's vector extension: one
 * SSE register a pixel). */
typedef float v4 __attribute__((vector_size(16)));

/* Copying through memcpy avoids any alignment or aliasing assumption about the float array, and
   compilers turn it into a single load. */
static v4 load4(const float *p) {
    v4 v;
    memcpy(&v, p, sizeof v);
    return v;
}

static void resize_with(const Axis *ax, const Axis *ay, const unsigned char *src, int width, int height,
                        unsigned char *out) {
    const size_t row_floats = (size_t)width * 4;
    float *rows = grab(sizeof(float) * row_floats * 4);
    /* Holds the result of the horizontal pass, SIDE pixels for every source row, which the
       vertical pass below then reads column by column. */
    v4 *across = grab(sizeof(v4) * SIDE * (size_t)height);
    for (int top = 0; top < height; top += 4) {
        const int here = height - top < 4 ? height - top : 4;
        /* The filter loop loads four rows whatever the height, so a short last group needs defined
           values in the unused ones. Their sums are dropped, since only `here` rows are stored. */
        if (here < 4) memset(rows, 0, sizeof(float) * row_floats * 4);
        for (int r = 0; r < here; ++r) {
            const unsigned char *in = src + (size_t)(top + r) * row_floats;
            float *to = rows + (size_t)r * row_floats;
            for (int x = 0; x < width; ++x) {
                const float a = in[x * 4 + 3] * (1.0f / 255.0f);
                /* Colour is scaled by alpha as 0 to 1 while alpha stays 0 to 255. The vertical
                   pass undoes this with 255 / a: red 200 at alpha 128 becomes about 100.4 here and
                   returns to 200 there. */
                to[x * 4] = in[x * 4] * a, to[x * 4 + 1] = in[x * 4 + 1] * a, to[x * 4 + 2] = in[x * 4 + 2] * a;
                to[x * 4 + 3] = in[x * 4 + 3];
            }
        }
        for (int i = 0; i < SIDE; ++i) {
            const float *w = ax->weights + (size_t)i * ax->taps;
            const float *p = rows + (size_t)ax->first[i] * 4;
            v4 s0 = {0}, s1 = {0}, s2 = {0}, s3 = {0};
            for (int k = 0; k < ax->count[i]; ++k, p += 4) {
                s0 += load4(p) * w[k];
                s1 += load4(p + row_floats) * w[k];
                s2 += load4(p + 2 * row_floats) * w[k];
                s3 += load4(p + 3 * row_floats) * w[k];
            }
            const v4 sums[4] = {s0, s1, s2, s3};
            for (int r = 0; r < here; ++r) across[(size_t)(top + r) * SIDE + i] = sums[r];
        }
    }
    for (int j = 0; j < SIDE; ++j) {
        const float *w = ay->weights + (size_t)j * ay->taps;
        for (int i = 0; i < SIDE; ++i) {
            v4 s = {0};
            for (int k = 0; k < ay->count[j]; ++k) s += across[(size_t)(ay->first[j] + k) * SIDE + i] * w[k];
            unsigned char *to = out + ((size_t)j * SIDE + i) * 4;
            const float a = s[3];
            for (int c = 0; c < 3; ++c) {
                const float v = a > 0.0f ? s[c] * 255.0f / a : 0.0f;
                /* Lanczos weights have negative lobes, so sharp edges can overshoot either end of
                   the range. Clamping has to come before the conversion, because an out-of-range
                   float has no defined value as an unsigned char. */
                to[c] = (unsigned char)(v < 0.0f ? 0 : v > 255.0f ? 255 : v + 0.5f);
            }
            to[3] = (unsigned char)(a < 0.0f ? 0 : a > 255.0f ? 255 : a + 0.5f);
        }
    }
    free(across);
    free(rows);
}

static void resize(const unsigned char *src, int width, int height, unsigned char *out) {
    Axis ax, ay;
    axis_init(&ax, width);
    axis_init(&ay, height);
    resize_with(&ax, &ay, src, width, height, out);
    free(ax.weights);
    free(ay.weights);
}

/* A 32x32 32-bit cursor: directory, BITMAPINFOHEADER, BGRA rows bottom-up,
 * then the AND mask. Returns its size; `to` holds CUR_BYTES. */
#define CUR_BYTES (6 + 16 + 40 + SIDE * SIDE * 4 + SIDE * 4)

static void put16(unsigned char *p, unsigned v) { p[0] = (unsigned char)v, p[1] = (unsigned char)(v >> 8); }
/* Bytes are written low first one by one, so the fields come out little-endian on any host and may
   sit at unaligned offsets. */
static void put32(unsigned char *p, uint32_t v) { put16(p, v & 0xFFFF), put16(p + 2, v >> 16); }

static void encode_cur(const unsigned char *rgba, unsigned hot_x, unsigned hot_y, unsigned char *to) {
    /* The fields left unset below must be zero, and the mask is built by OR-ing bits into it. */
    memset(to, 0, CUR_BYTES);
    put16(to + 2, 2);
    put16(to + 4, 1);
    unsigned char *e = to + 6;
    e[0] = e[1] = SIDE;
    /* In a cursor's directory entry, the two fields that hold planes and bit depth in an icon
       carry the hot spot. */
    put16(e + 4, hot_x);
    put16(e + 6, hot_y);
    put32(e + 8, CUR_BYTES - 22);
    put32(e + 12, 22);
    unsigned char *h = to + 22;
    put32(h, 40);
    put32(h + 4, SIDE);
    /* The height in the header counts the colour rows and the mask rows together, so it is twice
       the visible height. */
    put32(h + 8, SIDE * 2);
    put16(h + 12, 1);
    put16(h + 14, 32);
    put32(h + 20, SIDE * SIDE * 4 + SIDE * 4);
    unsigned char *px = h + 40, *mask = px + SIDE * SIDE * 4;
    for (int y = 0; y < SIDE; ++y) {
        const unsigned char *line = rgba + (size_t)(SIDE - 1 - y) * SIDE * 4;
        for (int x = 0; x < SIDE; ++x) {
            unsigned char *p = px + ((size_t)y * SIDE + x) * 4;
            p[0] = line[x * 4 + 2], p[1] = line[x * 4 + 1], p[2] = line[x * 4], p[3] = line[x * 4 + 3];
            /* Only fully transparent pixels set a mask bit, leftmost pixel in the highest bit: x =
               10 sets 0x20 in byte 1. A mask row is 4 bytes, which already meets the 32-bit row
               alignment, so no padding is needed. */
            if (line[x * 4 + 3] == 0) mask[y * 4 + x / 8] |= (unsigned char)(0x80 >> (x % 8));
        }
    }
}

/* Set once by main before any conversion and read only in write_file. */
static int safe_write;

static void write_file(const char *path, const unsigned char *data, size_t size) {
    if (!safe_write) {
        FILE *f = fopen(path, "wb");
        if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0) die("cannot write the output");
        return;
    }
    /* Eight extra bytes hold the dot, the six X's and the terminator. Building on the output's own
       path keeps both names in one folder, as rename can't cross file systems. */
    char *part = grab(strlen(path) + 8);
    sprintf(part, "%s.XXXXXX", path);
    const int fd = mkstemp(part);
    /* The order matters: the data must reach the disk before the rename makes it visible under the
       final name. A partial write counts as a failure and isn't continued. */
    if (fd < 0 || write(fd, data, size) != (ssize_t)size || fsync(fd) != 0 || close(fd) != 0 ||
        rename(part, path) != 0)
        die("cannot write the output");
}

typedef struct {
    unsigned char *pixels;
    int width, height;
} Image;

static Image decode_jpeg(const unsigned char *data, size_t size) {
    struct jpeg_decompress_struct cinfo;
    struct jpeg_error_mgr errors;
    /* The standard error handler prints a message and exits the process on a fatal error, which is
       why the calls below have no checks of their own. */
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    static const int reductions[] = {8, 4, 2};
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    for (int i = 0; i < 3; ++i) {
        /* Takes the strongest reduction that leaves both sides at KEEP or more. 6000x4000 passes
           at 8 and decodes to 750x500; 1000x600 fails at 8 with 75 rows but passes at 4. The scale
           must be set between reading the header and starting decompression. */
        if ((int)cinfo.image_width / reductions[i] >= KEEP && (int)cinfo.image_height / reductions[i] >= KEEP) {
            cinfo.scale_denom = (unsigned)reductions[i];
            break;
        }
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    Image image = {grab((size_t)cinfo.output_width * cinfo.output_height * 4), (int)cinfo.output_width,
                   (int)cinfo.output_height};
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.pixels + (size_t)cinfo.output_scanline * image.width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

static Image decode_png(const unsigned char *data, size_t size) {
    spng_ctx *ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, data, size);
    struct spng_ihdr header;
    if (spng_get_ihdr(ctx, &header)) die("a damaged PNG");
    const int width = (int)header.width, height = (int)header.height;
    Reducer r;
    reducer_init(&r, width, height, block_factor(width, height));
    unsigned char *row = grab((size_t)width * 4);
    /* Rows of a non-interlaced PNG arrive finished from top to bottom and can go straight to the
       reducer. An interlaced one completes its rows only over several passes, so it is decoded
       whole first. */
    if (header.interlace_method == 0) {
        if (spng_decode_image(ctx, NULL, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE)) die("a damaged PNG");
        for (int y = 0; y < height; ++y) {
            const int code = spng_decode_row(ctx, row, (size_t)width * 4);
            /* SPNG_EOI comes with the last row and marks the normal end, so that row is still
               added. */
            if (code && code != SPNG_EOI) die("a damaged PNG");
            reducer_add(&r, row);
        }
    } else {
        size_t bytes = 0;
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &bytes);
        unsigned char *whole = grab(bytes);
        if (spng_decode_image(ctx, whole, bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) die("a damaged PNG");
        for (int y = 0; y < height; ++y) reducer_add(&r, whole + (size_t)y * width * 4);
    }
    spng_ctx_free(ctx);
    return (Image){r.out, r.out_width, r.out_height};
}

static uint32_t get32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

static Image decode_bmp(const unsigned char *data, size_t size) {
    if (size < 54) die("a damaged BMP");
    const uint32_t offset = get32(data + 10);
    const int width = (int)get32(data + 18);
    int height = (int)get32(data + 22);
    const int bits = data[28] | data[29] << 8;
    if (bits != 24 && bits != 32) die("only 24- and 32-bit BMP");
    const int top_down = height < 0;
    if (top_down) height = -height;
    /* BMP rows are padded to a multiple of 4 bytes: three 24-bit pixels take 9 bytes and a stride
       of 12. */
    const size_t stride = ((size_t)width * bits / 8 + 3) & ~(size_t)3;
    if (offset + stride * height > size) die("a BMP cut short");
    Reducer r;
    reducer_init(&r, width, height, block_factor(width, height));
    unsigned char *row = grab((size_t)width * 4);
    for (int y = 0; y < height; ++y) {
        /* A positive height means the file stores its bottom row first, so rows are fetched from
           the end to give the reducer its top-down order. */
        const unsigned char *in = data + offset + stride * (size_t)(top_down ? y : height - 1 - y);
        for (int x = 0; x < width; ++x, in += bits / 8) {
            row[x * 4] = in[2], row[x * 4 + 1] = in[1], row[x * 4 + 2] = in[0];
            row[x * 4 + 3] = bits == 32 ? in[3] : 255;
        }
        reducer_add(&r, row);
    }
    return (Image){r.out, r.out_width, r.out_height};
}

static void still(const char *in, const char *out, unsigned hot_x, unsigned hot_y) {
    size_t size;
    const unsigned char *data = read_file(in, &size);
    Image image;
    /* The format is chosen by the leading bytes, not the file name, and each length test comes
       before the bytes it protects. */
    if (size > 3 && data[0] == 0xFF && data[1] == 0xD8) image = decode_jpeg(data, size);
    else if (size > 8 && memcmp(data, "\x89PNG", 4) == 0) image = decode_png(data, size);
    else if (size > 2 && data[0] == 'B' && data[1] == 'M') image = decode_bmp(data, size);
    else die("not a JPEG, PNG or BMP");
    unsigned char small[SIDE * SIDE * 4], file[CUR_BYTES];
    resize(image.pixels, image.width, image.height, small);
    encode_cur(small, hot_x, hot_y, file);
    write_file(out, file, CUR_BYTES);
}

/* Every frame composed on the canvas as a browser shows it, shrunk and
 * stored as one 32x32 cursor of a RIFF ACON file. */
static void animation(const char *in, const char *out) {
    int error = 0;
    GifFileType *gif = DGifOpenFileName(in, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) die("a damaged GIF");
    const int width = gif->SWidth, height = gif->SHeight, frames = gif->ImageCount;
    const size_t canvas_bytes = (size_t)width * height * 4;
    unsigned char *canvas = calloc(canvas_bytes, 1), *saved = grab(canvas_bytes);
    const size_t chunk = 8 + CUR_BYTES; /* CUR_BYTES is even: no padding */
    /* RIFF sizes leave out a chunk's own 8-byte header but include the 4-byte form type. Two
       frames give chunk 4294, list 8592 and riff 8648, for a file of 8656 bytes. */
    const size_t list = 4 + chunk * (size_t)frames, riff = 4 + (8 + 36) + (8 + list);
    unsigned char *file = calloc(8 + riff, 1), *at = file;
    memcpy(at, "RIFF", 4), put32(at + 4, (uint32_t)riff), memcpy(at + 8, "ACON", 4), at += 12;
    memcpy(at, "anih", 4), put32(at + 4, 36), at += 8;
    put32(at, 36), put32(at + 4, (uint32_t)frames), put32(at + 8, (uint32_t)frames);
    put32(at + 28, 6); /* jiffies of 1/60 s: 100 ms */
    put32(at + 32, 1); /* the frames are cursors */
    at += 36;
    memcpy(at, "LIST", 4), put32(at + 4, (uint32_t)list), memcpy(at + 8, "fram", 4), at += 12;
    /* Every frame is the canvas's size: one set of weights serves them all. */
    Reducer r;
    const int factor = block_factor(width, height);
    Axis ax, ay;
    /* These sizes must match the rounding in reducer_init, since the weights are applied to its
       output. */
    axis_init(&ax, (width + factor - 1) / factor);
    axis_init(&ay, (height + factor - 1) / factor);
    for (int f = 0; f < frames; ++f) {
        const SavedImage *frame = &gif->SavedImages[f];
        const GifImageDesc *d = &frame->ImageDesc;
        const ColorMapObject *map = d->ColorMap ? d->ColorMap : gif->SColorMap;
        /* These values stand for a frame without a control block. NO_TRANSPARENT_COLOR is
           negative, so no pixel index can equal it. */
        GraphicsControlBlock gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, f, &gcb);
        /* The copy is taken before the frame is drawn, so the canvas can be put back once the
           frame has been stored. */
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) memcpy(saved, canvas, canvas_bytes);
        for (int y = 0; y < d->Height; ++y) {
            const int cy = d->Top + y;
            if (cy < 0 || cy >= height) continue;
            for (int x = 0; x < d->Width; ++x) {
                const int cx = d->Left + x, index = frame->RasterBits[(size_t)y * d->Width + x];
                /* Skipped pixels leave the canvas as it was, so earlier frames show through
                   transparent ones. */
                if (cx < 0 || cx >= width || index == gcb.TransparentColor || !map || index >= map->ColorCount) continue;
                unsigned char *p = canvas + ((size_t)cy * width + cx) * 4;
                p[0] = map->Colors[index].Red, p[1] = map->Colors[index].Green, p[2] = map->Colors[index].Blue, p[3] = 255;
            }
        }
        unsigned char small[SIDE * SIDE * 4];
        if (factor == 1) {
            resize_with(&ax, &ay, canvas, width, height, small);
        } else {
            reducer_init(&r, width, height, factor);
            for (int y = 0; y < height; ++y) reducer_add(&r, canvas + (size_t)y * width * 4);
            resize_with(&ax, &ay, r.out, r.out_width, r.out_height, small);
            free(r.out);
            free(r.sums);
        }
        memcpy(at, "icon", 4), put32(at + 4, CUR_BYTES);
        encode_cur(small, SIDE / 2, SIDE / 2, at + 8);
        at += chunk;
        /* Disposal follows the encoding, because it prepares the canvas for the next frame and
           must not alter this one. */
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = d->Top; y < d->Top + d->Height && y < height; ++y) {
                /* Clears the frame's rectangle to transparent, clipped to the canvas: at Left 90
                   and Width 20 on a canvas 100 wide, 10 pixels or 40 bytes per row. */
                if (y >= 0 && d->Left < width) memset(canvas + ((size_t)y * width + (d->Left > 0 ? d->Left : 0)) * 4, 0,
                                                      (size_t)((d->Left + d->Width > width ? width : d->Left + d->Width) -
                                                               (d->Left > 0 ? d->Left : 0)) * 4);
            }
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            memcpy(canvas, saved, canvas_bytes);
        }
    }
    DGifCloseFile(gif, &error);
    write_file(out, file, 8 + riff);
}

int main(int argc, char **argv) {
    if (argc > 1 && strcmp(argv[1], "-s") == 0) {
        safe_write = 1;
        /* Dropping the option lets the positions below hold with or without -s. */
        --argc, ++argv;
    }
    if (argc != 3 && argc != 5) die("usage: quorvel_floor [-s] INPUT OUTPUT [HOT_X HOT_Y]");
    const char *out = argv[2];
    const size_t n = strlen(out);
    /* The output name alone selects the animated path, and the comparison is case-sensitive. Hot
       spot arguments are accepted there but unused, as animation puts the hot spot at the centre
       of every frame. */
    if (n > 4 && strcmp(out + n - 4, ".ani") == 0) animation(argv[1], out);
    else still(argv[1], out, argc == 5 ? (unsigned)atoi(argv[3]) : 0, argc == 5 ? (unsigned)atoi(argv[4]) : 0);
    return 0;
}
