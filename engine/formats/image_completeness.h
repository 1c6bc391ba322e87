#pragma once

// Whether an image file reaches its end. Decoders make do with whatever part
// of a truncated file arrived, filling the rest; the engine refuses such
// files instead of turning half an image into a cursor.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel {

// True when a BMP file holds every row its header announces: uncompressed
// rows up to the last, or a run-length stream up to its end-of-bitmap code.
// Decoders leave missing rows as zeros or as uninitialised memory.
bool bmp_is_complete(std::span<const std::uint8_t> data);

// True when each image of an ICO or CUR file lies whole inside the file,
// and each bitmap image holds its colour rows and its mask.
bool icon_is_complete(std::span<const std::uint8_t> data);

// A TIFF file's pages, walked along its chain of image file directories.
// Decoders show the pages before a cut and stop there, as if the file held
// no more.
struct TiffPages {
    std::size_t whole = 0;  // pages whose directory and image data lie inside the file, before any that does not
    bool complete = false;  // every page is whole and the chain ends properly
};
TiffPages tiff_pages(std::span<const std::uint8_t> data);

// True when the GIF file holds its first image in full, up to the block
// terminator of its pixel data.
bool gif_first_image_is_complete(std::span<const std::uint8_t> data);

}  // namespace quorvel
