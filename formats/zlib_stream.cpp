#include "formats/zlib_stream.h"

// Makes z_stream::next_in a pointer to const, as the spans it is fed from are.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace quorvel::zlib {

namespace {

// zlib counts in `uInt`, 32 bits on every platform: longer buffers go in pieces.
constexpr std::size_t PIECE = std::numeric_limits<uInt>::max();

// The output starts this large and doubles while the stream keeps filling it.
constexpr std::size_t FIRST_OUTPUT = std::size_t{1} << 16;

// A z_stream from its init call to the matching end call, with the
// positions reached in its input and output.
template <int (*End)(z_streamp)>
struct Pump {
    z_stream z{};
    bool ready = false;
    std::span<const std::uint8_t> in;
    std::vector<std::uint8_t> out;
    std::size_t consumed = 0, produced = 0;

    explicit Pump(std::span<const std::uint8_t> input) : in(input) {}
    Pump(const Pump&) = delete;
    Pump& operator=(const Pump&) = delete;
    ~Pump() {
        if (ready) End(&z);
    }

    // One call of inflate or deflate over what is left of the input and of
    // the output's room.
    int step(int (*call)(z_streamp, int), int flush) {
        const std::size_t offered_in = std::min(PIECE, in.size() - consumed);
        const std::size_t offered_out = std::min(PIECE, out.size() - produced);
        z.next_in = in.data() + consumed;
        z.avail_in = static_cast<uInt>(offered_in);
        z.next_out = out.data() + produced;
        z.avail_out = static_cast<uInt>(offered_out);
        const int status = call(&z, flush);
        consumed += offered_in - z.avail_in;
        produced += offered_out - z.avail_out;
        return status;
    }
    bool input_left_after_this_piece() const { return in.size() - consumed > PIECE; }
};

Inflated failure(std::string why) { return {{}, std::move(why)}; }

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
    return static_cast<std::uint32_t>(crc32_z(crc, data.data(), data.size()));
}

Inflated decompress(std::span<const std::uint8_t> stream, std::size_t max_output) {
    Pump<inflateEnd> pump(stream);
    pump.ready = inflateInit(&pump.z) == Z_OK;
    if (!pump.ready) return failure("the decompressor cannot start");
    // One byte of room past the bound tells a stream that holds more.
    const std::size_t room = max_output == std::numeric_limits<std::size_t>::max() ? max_output : max_output + 1;
    for (;;) {
        if (pump.produced == pump.out.size()) {
            pump.out.resize(std::min(room, std::max(FIRST_OUTPUT, pump.out.size() * 2)));
        }
        const int status = pump.step(inflate, Z_NO_FLUSH);
        if (pump.produced > max_output) return failure("the compressed data holds more than expected");
        if (status == Z_STREAM_END) break;
        if (status == Z_BUF_ERROR && pump.consumed == stream.size()) return failure("the compressed data ends early");
        if (status == Z_NEED_DICT) return failure("the compressed data needs a preset dictionary");
        if (status != Z_OK && status != Z_BUF_ERROR) {
            const std::string detail = pump.z.msg ? std::string(": ") + pump.z.msg : std::string();
            return failure("the compressed data is damaged" + detail);
        }
    }
    pump.out.resize(pump.produced);
    return {std::move(pump.out), {}};
}

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data, Effort effort) {
    Pump<deflateEnd> pump(data);
    // Fastest looks for runs only: pictures of flat colour shrink almost as
    // much, and it takes a third of the time of zlib's fastest full search.
    const bool fastest = effort == Effort::fastest;
    pump.ready = deflateInit2(&pump.z, fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS,
                              MAX_MEM_LEVEL - 1, fastest ? Z_RLE : Z_DEFAULT_STRATEGY) == Z_OK;
    // zlib fails to start only when it cannot allocate its state.
    if (!pump.ready) throw std::bad_alloc();
    pump.out.resize(deflateBound(&pump.z, static_cast<uLong>(std::min(data.size(), PIECE))));
    for (;;) {
        if (pump.produced == pump.out.size()) pump.out.resize(pump.out.size() * 2);
        if (pump.step(deflate, pump.input_left_after_this_piece() ? Z_NO_FLUSH : Z_FINISH) == Z_STREAM_END) break;
    }
    pump.out.resize(pump.produced);
    return std::move(pump.out);
}

}  // namespace quorvel::zlib
