/*
 * Groups a file's images by nominal size, drops the sizes that cannot be kept, then encodes one
 * multi-size cursor per animation step from the image at that step in every size left. The groups
 * hold pointers into the XcursorFile, so it must outlive them; pixels are copied only when a step
 * is encoded.
 */
#include "formats/xcursor_to_windows.h"

#include "formats/ani_writer.h"
#include "formats/cur_writer.h"
#include "formats/icon_container.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace quorvel {

namespace {

// The images of one nominal size: the frames of its animation, in order.
using SizeFrames = std::vector<const XcursorImage*>;

// Sizes named in one line however many there are: a file may list thousands.
std::string sizes_text(const std::vector<std::uint32_t>& sizes) {
    // With 300, 320, 384, 400 and 512 the text names the first four and ends with 5, the count of
    // all sizes rather than of those left out.
    constexpr std::size_t NAMED = 4;
    std::string text = "尺寸 ";
    for (std::size_t i = 0; i < std::min(NAMED, sizes.size()); ++i) text += (i ? "、" : "") + std::to_string(sizes[i]);
    return text + (sizes.size() > NAMED ? " 等 " + std::to_string(sizes.size()) + " 个尺寸" : " ");
}

std::map<std::uint32_t, SizeFrames> frames_by_size(const XcursorFile& file, std::vector<std::string>& notes) {
    std::map<std::uint32_t, SizeFrames> sizes;
    for (const XcursorImage& image : file.images) sizes[image.nominal_size].push_back(&image);
    std::vector<std::uint32_t> dropped;
    std::erase_if(sizes, [&](const auto& size) {
        // A size goes as a whole: leaving out one oversized image would shift its later frames
        // against the other sizes.
        const bool fits = size.first <= icon_container::MAX_SIDE &&
                          std::all_of(size.second.begin(), size.second.end(), [](const XcursorImage* image) {
                              return image->frame.image.width() <= icon_container::MAX_SIDE &&
                                     image->frame.image.height() <= icon_container::MAX_SIDE;
                          });
        if (!fits) dropped.push_back(size.first);
        return !fits;
    });
    if (!dropped.empty()) notes.push_back(sizes_text(dropped) + "超过 256 像素，Windows 光标无法容纳，已舍弃");
    return sizes;
}

Outcome<std::vector<std::uint8_t>> cursor_of(const std::vector<const XcursorImage*>& images) {
    std::vector<CursorFrame> frames;
    frames.reserve(images.size());
    for (const XcursorImage* image : images) frames.push_back(image->frame);
    EncodedFile encoded = encode_cur_frames(frames);
    if (!encoded.ok()) return fail(FailureKind::unsupported, encoded.error);
    return std::move(encoded.bytes);
}

}  // namespace

Outcome<WindowsCursor> windows_cursor_of(const XcursorFile& file) {
    WindowsCursor cursor;
    auto sizes = frames_by_size(file, cursor.notes);
    if (sizes.empty()) return fail(FailureKind::unsupported, "没有 256 像素以内的尺寸");
    // Frame count is compared first, then nominal size: of 24 with 1 image, 32 with 12 and 48 with
    // 12, size 48 leads and 24 is dropped below.
    const auto leading = std::max_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
        return std::tuple(a.second.size(), a.first) < std::tuple(b.second.size(), b.first);
    });
    const std::uint32_t leading_size = leading->first;
    const std::size_t frame_count = leading->second.size();
    std::vector<std::uint32_t> out_of_step;
    // The leading size matches its own count, so it stays and the later lookup by leading_size
    // finds it.
    std::erase_if(sizes, [&](const auto& size) {
        if (size.second.size() != frame_count) out_of_step.push_back(size.first);
        return size.second.size() != frame_count;
    });
    if (!out_of_step.empty()) {
        cursor.notes.push_back(sizes_text(out_of_step) + "的帧数与尺寸 " + std::to_string(leading_size) + " 的 " +
                               std::to_string(frame_count) + " 帧不同，已舍弃");
    }

    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::uint32_t> rates;
    for (std::size_t i = 0; i < frame_count; ++i) {
        std::vector<const XcursorImage*> images;
        // The map runs from the smallest size up, which orders the entries; equal frame counts
        // keep index i in range for each size.
        for (const auto& [size, size_frames] : sizes) images.push_back(size_frames[i]);
        auto encoded = cursor_of(images);
        if (!encoded) return encoded.failure();
        frames.push_back(std::move(*encoded));
        rates.push_back(jiffies_from_milliseconds(sizes.at(leading_size)[i]->delay_ms));
    }
    cursor.animated = frame_count > 1;
    // A group exists only once an image is put in it, so frame_count is at least 1 and front() is
    // valid. A still cursor leaves its rate unused.
    cursor.bytes = cursor.animated ? encode_ani(frames, rates) : std::move(frames.front());
    return cursor;
}

}  // namespace quorvel
