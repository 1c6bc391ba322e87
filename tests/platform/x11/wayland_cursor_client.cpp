// A native Wayland program, started afresh by the tests: it loads its pointer
// theme through libwayland-cursor naming none, as a program started on a
// desktop that sets none does ("default", the user's ~/.icons/default first),
// shows one black fullscreen window and sets that theme's left_ptr as its
// pointer there, so the compositor draws it. Once the pointer is set it
// prints the image's
//   width height xhot yhot
// and runs until it is ended. It exits with 1 when the theme has no left_ptr
// and with 2 when no compositor answers.
//
// Usage: wayland_cursor_client SIZE

#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_surface* window = nullptr;
    wl_surface* pointer_surface = nullptr;
    wl_cursor_image* arrow = nullptr;
    wl_buffer* black = nullptr;
    int width = 0;
    int height = 0;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& client = *static_cast<Client*>(data);
    // Version 1 of each: the events this program handles are all it is sent.
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        client.compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        client.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0)
        client.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        client.shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY{global, global_remove};

void ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener SHELL{ping};

// An opaque black buffer of the window's size, in memory shared with the
// compositor.
wl_buffer* black_buffer(wl_shm* shm, int width, int height) {
    const int stride = width * 4;
    const int size = stride * height;
    const int fd = ::memfd_create("quorvel-test-window", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, size) != 0) std::exit(2);
    void* pixels = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) std::exit(2);
    std::memset(pixels, 0, static_cast<std::size_t>(size));
    ::munmap(pixels, static_cast<std::size_t>(size));
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    return buffer;
}

void toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    auto& client = *static_cast<Client*>(data);
    client.width = width > 0 ? width : 64;
    client.height = height > 0 ? height : 64;
}
void toplevel_close(void*, xdg_toplevel*) {}
const xdg_toplevel_listener TOPLEVEL = [] {
    xdg_toplevel_listener listener{};
    listener.configure = toplevel_configure;
    listener.close = toplevel_close;
    return listener;
}();

void surface_configure(void* data, xdg_surface* surface, uint32_t serial) {
    auto& client = *static_cast<Client*>(data);
    xdg_surface_ack_configure(surface, serial);
    if (client.black) wl_buffer_destroy(client.black);
    client.black = black_buffer(client.shm, client.width, client.height);
    wl_surface_attach(client.window, client.black, 0, 0);
    wl_surface_damage(client.window, 0, 0, client.width, client.height);
    wl_surface_commit(client.window);
}
const xdg_surface_listener SURFACE{surface_configure};

void enter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface*, wl_fixed_t, wl_fixed_t) {
    auto& client = *static_cast<Client*>(data);
    const wl_cursor_image& arrow = *client.arrow;
    wl_surface_attach(client.pointer_surface, wl_cursor_image_get_buffer(client.arrow), 0, 0);
    wl_surface_damage(client.pointer_surface, 0, 0, static_cast<int32_t>(arrow.width), static_cast<int32_t>(arrow.height));
    wl_surface_commit(client.pointer_surface);
    wl_pointer_set_cursor(pointer, serial, client.pointer_surface, static_cast<int32_t>(arrow.hotspot_x),
                          static_cast<int32_t>(arrow.hotspot_y));
    std::printf("%u %u %u %u\n", arrow.width, arrow.height, arrow.hotspot_x, arrow.hotspot_y);
    std::fflush(stdout);
}
void leave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void motion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void button(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
// Objects of version 1 are sent none of the events later versions added,
// whose handlers are left empty.
const wl_pointer_listener POINTER = [] {
    wl_pointer_listener listener{};
    listener.enter = enter;
    listener.leave = leave;
    listener.motion = motion;
    listener.button = button;
    listener.axis = axis;
    return listener;
}();

void capabilities(void* data, wl_seat* seat, uint32_t capabilities) {
    if (capabilities & WL_SEAT_CAPABILITY_POINTER) wl_pointer_add_listener(wl_seat_get_pointer(seat), &POINTER, data);
}
const wl_seat_listener SEAT = [] {
    wl_seat_listener listener{};
    listener.capabilities = capabilities;
    return listener;
}();

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SIZE\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return 2;
    Client client;
    wl_registry_add_listener(wl_display_get_registry(display), &REGISTRY, &client);
    wl_display_roundtrip(display);
    if (!client.compositor || !client.shm || !client.seat || !client.shell) return 2;

    wl_cursor_theme* theme = wl_cursor_theme_load(nullptr, std::atoi(argv[1]), client.shm);
    wl_cursor* cursor = theme ? wl_cursor_theme_get_cursor(theme, "left_ptr") : nullptr;
    if (!cursor) return 1;
    client.arrow = cursor->images[0];

    xdg_wm_base_add_listener(client.shell, &SHELL, nullptr);
    wl_seat_add_listener(client.seat, &SEAT, &client);
    client.window = wl_compositor_create_surface(client.compositor);
    client.pointer_surface = wl_compositor_create_surface(client.compositor);
    xdg_surface* surface = xdg_wm_base_get_xdg_surface(client.shell, client.window);
    xdg_surface_add_listener(surface, &SURFACE, &client);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &TOPLEVEL, &client);
    xdg_toplevel_set_fullscreen(toplevel, nullptr);
    wl_surface_commit(client.window);
    while (wl_display_dispatch(display) != -1) {
    }
    return 2;
}
