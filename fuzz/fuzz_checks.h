#pragma once

// What each fuzz target does with one input, kept apart from libFuzzer so the
// regression tests replay the inputs fuzzing found through the very same code
// in the ordinary build.

#include <cstdint>
#include <span>
#include <string>

namespace quorvel::fuzzing {

struct Outcome {
    bool accepted = false;  // read, as opposed to refused
    std::string fault;      // what went wrong; empty when the input was handled soundly
};

using Check = Outcome (*)(std::span<const std::uint8_t> input);

// The cursor file reader, which every cursor from a theme folder or a file
// dialog goes through.
Outcome check_cursor_reader(std::span<const std::uint8_t> input);

// The engine's image decoding with its completeness checks, at full size and
// as the cursor converters ask for it (a large JPEG decoded at reduced scale).
Outcome check_image_decode(std::span<const std::uint8_t> input);

// The JPEG decoder on its own, at full size and at the cursor converters'
// reduced scale, with libjpeg's warnings about damage as errors.
Outcome check_jpeg_decode(std::span<const std::uint8_t> input);

// The GIF reader and compositor of the animation converter, behind the
// outline that bounds their work.
Outcome check_gif_reader(std::span<const std::uint8_t> input);

// The EXIF orientation readers of JPEG, PNG and WebP, each on any input,
// and the turn they lead to.
Outcome check_exif_orientation(std::span<const std::uint8_t> input);

// The ICO resize tool without its dialogs: decoding, the Lanczos step and the
// single-size ICO it saves, read back.
Outcome check_ico_resize(std::span<const std::uint8_t> input);

// The edit of a folder's desktop.ini that gives it a new icon and keeps the
// rest, and that a second edit with the same icon leaves as it is.
Outcome check_desktop_ini(std::span<const std::uint8_t> input);

// A cursor pack's .inf: its encodings, sections and lines, and the strings
// put into them within their budget.
Outcome check_inf_reader(std::span<const std::uint8_t> input);

// A cursor pack's archive (zip, 7z, RAR, tar) read within the pack's limits,
// an Xcursor theme in it turned into Windows cursors, and the plan made of
// what it holds, as an import does.
Outcome check_pack_archive(std::span<const std::uint8_t> input);

// One Xcursor file of a Linux theme, and the Windows cursor an import makes
// of it, read back.
Outcome check_xcursor_reader(std::span<const std::uint8_t> input);

}  // namespace quorvel::fuzzing
