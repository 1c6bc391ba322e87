#pragma once

// Whether a TIFF file reaches its end. Qt's TIFF plug-in shows the pages
// before a cut and stops there, as if the file held no more; the window
// refuses such files instead of turning half an animation into a cursor.

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvel {

// A TIFF file's pages, walked along its chain of image file directories.
// Decoders show the pages before a cut and stop there, as if the file held
// no more.
struct TiffPages {
    std::size_t whole = 0;  // pages whose directory and image data lie inside the file, before any that does not
    bool complete = false;  // every page is whole and the chain ends properly
};
TiffPages tiff_pages(std::span<const std::uint8_t> data);

}  // namespace quorvel
