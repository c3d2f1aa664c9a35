// quorbel: starts the game, and puts the splash's picture on the screen while the game loads.
//
// The game needs Qt and some fifty libraries before its first window, which takes a good
// part of a second on an old school computer. This starter links only the C library and the
// X protocol library: it splits off a process that shows the picture the game saved of its
// splash (platform/display/EarlySplash.h), then becomes the game itself with exec, so the
// game keeps the process and its number, its standard streams and its arguments.

#include "platform/display/EarlySplash.h"
#include "platform/ui/StartupTrace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// How long the picture may stay when the game never says it has its own splash up.
constexpr int kLongestShowMs = 30000;

std::string programFolder()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    buf[n] = '\0';
    std::string path(buf);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Whether the game will draw on an X display, where the picture can go. Another platform
// (Wayland, or none for the tests) gets no early picture.
bool onX()
{
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return std::strncmp(platform, "xcb", 3) == 0;
    const char *session = std::getenv("XDG_SESSION_TYPE");
    return !(session && std::strcmp(session, "wayland") == 0);
}

// The screen's pixel layout must be the one the picture is saved in: 24-bit true colour held
// in 32 bits, blue first.
bool layoutMatches(const xcb_setup_t *setup, const xcb_screen_t *screen)
{
    if (screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool bits32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24)
            bits32 = f.data->bits_per_pixel == 32;
    if (!bits32)
        return false;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                       v.data->blue_mask == 0xff;
    return false;
}

// Whether the game has let the picture go already (its end of the pipe written to or closed).
bool released(int pipeEnd)
{
    pollfd p{pipeEnd, POLLIN, 0};
    const int n = ::poll(&p, 1, 0);
    return n != 0; // an error counts as let go
}

// The split-off process: shows the picture until the game lets it go.
void showPicture(int pipeEnd)
{
    ::prctl(PR_SET_NAME, "quorbel-splash");
    EarlySplash::Picture picture;
    if (!EarlySplash::read(EarlySplash::cachePath(), picture) ||
        picture.key != EarlySplash::key(programFolder()))
        return;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_setup_t *setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t *screen = it.rem ? it.data : nullptr;
    if (!screen || !layoutMatches(setup, screen) ||
        screen->width_in_pixels != picture.screenWidth ||
        screen->height_in_pixels != picture.screenHeight || picture.x < -picture.width ||
        picture.y < -picture.height || picture.x >= picture.screenWidth ||
        picture.y >= picture.screenHeight || released(pipeEnd)) {
        xcb_disconnect(c);
        return;
    }

    // The picture goes into a pixmap that becomes the window's background, so the server
    // draws it whenever the window shows, without a word from this process.
    const auto w = static_cast<std::uint16_t>(picture.width);
    const auto h = static_cast<std::uint16_t>(picture.height);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, screen->root, w, h);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    const std::size_t rowBytes = std::size_t(w) * 4;
    const std::size_t maxBytes = std::size_t(xcb_get_maximum_request_length(c)) * 4 - 64;
    const int rowsAtOnce = int(std::max<std::size_t>(1, maxBytes / rowBytes));
    for (int y = 0; y < h; y += rowsAtOnce) {
        const int rows = std::min(rowsAtOnce, h - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, w, std::uint16_t(rows), 0,
                      std::int16_t(y), 0, 24, std::uint32_t(rowBytes * rows),
                      reinterpret_cast<const std::uint8_t *>(picture.pixels.data()) + rowBytes * y);
    }
    picture.pixels = std::string();

    // No frame and no window manager in between: it goes exactly where the game's will be.
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {pixmap, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, std::int16_t(picture.x),
                      std::int16_t(picture.y), w, h, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
    static const char kClass[] = "quorbel-splash\0Quorbel";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof kClass, kClass);
    xcb_map_window(c, window);
    // One answer from the server: everything above has been done, the picture is on screen.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    traceStartup("early-splash-drawn");
    // The standard streams are the game's: a test or a terminal waiting for them to close
    // must not wait for this process.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (null > 2)
            ::close(null);
    }

    const int xfd = xcb_get_file_descriptor(c);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long spent =
            (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (spent >= kLongestShowMs)
            break;
        pollfd p[2] = {{pipeEnd, POLLIN, 0}, {xfd, POLLIN, 0}};
        const int n = ::poll(p, 2, int(kLongestShowMs - spent));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || p[0].revents)
            break;
        // Events are not asked for; whatever comes is read and dropped. A lost server ends it.
        while (xcb_generic_event_t *e = xcb_poll_for_event(c))
            free(e);
        if (xcb_connection_has_error(c))
            break;
    }
    xcb_disconnect(c); // the window and its picture go with the connection
}

// Splits off the process that shows the picture, and hands the game its end of the pipe
// through the environment.
void splitOffPicture(const int fds[2])
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Split off twice, so that the picture's process belongs to nobody and the game never
        // has to wait for it.
        ::close(fds[1]);
        if (::fork() != 0)
            ::_exit(0);
        showPicture(fds[0]);
        ::_exit(0);
    }
    ::close(fds[0]);
    if (child < 0) {
        ::close(fds[1]);
        return;
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", fds[1]);
    ::setenv(EarlySplash::kPipeVariable, number, 1);
}

} // namespace

int main(int, char **argv)
{
    const std::string game = programFolder() + '/' + EarlySplash::kGameName;
    const std::string cache = EarlySplash::cachePath();
    struct stat st
    {
    };
    int fds[2] = {-1, -1};
    // Only a regular file can be a kept picture (a link or a FIFO never is): nothing to show
    // otherwise, and no process split off for it.
    if (onX() && !cache.empty() && ::lstat(cache.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::pipe(fds) == 0) {
        if (fds[0] > 2 && fds[1] > 2) {
            splitOffPicture(fds);
        } else {
            // Started with a standard stream closed: the pipe took its number, which the game
            // does not take for a pipe's. No early picture then.
            ::close(fds[0]);
            ::close(fds[1]);
        }
    }
    ::execv(game.c_str(), argv);
    std::fprintf(stderr, "quorbel: cannot start %s: %s\n", game.c_str(), std::strerror(errno));
    return 127;
}
