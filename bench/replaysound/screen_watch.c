/* Watches the X server's pixels for a word balloon, as a child's eyes would: what the screen
 * shows, not what the program believes it painted.
 *
 *   screen_watch press KEY [options]   sends KEY (e.g. alt+r) through XTest, then looks at the
 *                                      screen until a balloon shows; prints
 *                                      "<ms> <first change ms> <x> <y> <w> <h>"
 *   screen_watch shown [options]       waits until a balloon shows (a question asked)
 *   screen_watch gone [options]        waits until no balloon shows (for the next try)
 *
 * A balloon is at least --min pixels of its paper colour with at least --ink pixels of its
 * ink colour inside their box (its words). Options: --paper RRGGBB (fffdf3), --ink RRGGBB
 * (2b2140), --min N (300), --min-ink N (20), --region X,Y,W,H (the whole screen),
 * --timeout MS (5000). The first change is the first look at which any pixel of the region
 * differs from the look before the key (-1 when nothing changed before the balloon).
 * Exit code 0 when the balloon came (or went), 1 on the time-out, 2 when X cannot be used.
 * The screen is read through shared memory (MIT-SHM), a look costing a few milliseconds at
 * 1024 x 768. XTest is opened at run time, so no development files of it are needed. */

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static unsigned parse_colour(const char *s)
{
    return (unsigned)strtoul(s, NULL, 16) & 0xffffffu;
}

typedef int (*FakeKey)(Display *, unsigned int, Bool, unsigned long);

struct Look
{
    Display *dpy;
    XImage *img;
    XShmSegmentInfo shm;
    int x, y, w, h;
};

static int look_open(struct Look *l)
{
    int screen = DefaultScreen(l->dpy);
    if (!XShmQueryExtension(l->dpy))
        return 0;
    l->img = XShmCreateImage(l->dpy, DefaultVisual(l->dpy, screen), DefaultDepth(l->dpy, screen),
                             ZPixmap, NULL, &l->shm, l->w, l->h);
    if (!l->img)
        return 0;
    l->shm.shmid = shmget(IPC_PRIVATE, l->img->bytes_per_line * l->img->height, IPC_CREAT | 0600);
    if (l->shm.shmid < 0)
        return 0;
    l->shm.shmaddr = l->img->data = shmat(l->shm.shmid, NULL, 0);
    l->shm.readOnly = False;
    if (!XShmAttach(l->dpy, &l->shm))
        return 0;
    XSync(l->dpy, False);
    shmctl(l->shm.shmid, IPC_RMID, NULL); /* gone once both sides let go */
    return 1;
}

static int look(struct Look *l)
{
    return XShmGetImage(l->dpy, DefaultRootWindow(l->dpy), l->img, l->x, l->y, AllPlanes);
}

static unsigned pixel_at(const struct Look *l, int x, int y)
{
    const uint32_t *line = (const uint32_t *)(l->img->data + (size_t)y * l->img->bytes_per_line);
    return line[x] & 0xffffffu;
}

/* Whether a balloon shows: its paper's box in *box (x, y, w, h in screen pixels). */
static int balloon_shown(const struct Look *l, unsigned paper, unsigned ink, int min_paper,
                         int min_ink, int box[4])
{
    int count = 0, left = l->w, top = l->h, right = -1, bottom = -1;
    for (int y = 0; y < l->h; ++y)
        for (int x = 0; x < l->w; ++x)
            if (pixel_at(l, x, y) == paper) {
                ++count;
                if (x < left)
                    left = x;
                if (x > right)
                    right = x;
                if (y < top)
                    top = y;
                if (y > bottom)
                    bottom = y;
            }
    if (count < min_paper)
        return 0;
    int inked = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (pixel_at(l, x, y) == ink)
                ++inked;
    box[0] = l->x + left;
    box[1] = l->y + top;
    box[2] = right - left + 1;
    box[3] = bottom - top + 1;
    return inked >= min_ink;
}

static int send_key(Display *dpy, const char *spec, double *sent_at)
{
    void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
    FakeKey fake = xtst ? (FakeKey)dlsym(xtst, "XTestFakeKeyEvent") : NULL;
    if (!fake) {
        fprintf(stderr, "screen_watch: XTest is not available\n");
        return 0;
    }
    char buf[128];
    snprintf(buf, sizeof buf, "%s", spec);
    KeyCode codes[8];
    int n = 0;
    for (char *part = strtok(buf, "+"); part && n < 8; part = strtok(NULL, "+")) {
        const char *name = part;
        if (!strcmp(part, "alt"))
            name = "Alt_L";
        else if (!strcmp(part, "ctrl"))
            name = "Control_L";
        else if (!strcmp(part, "shift"))
            name = "Shift_L";
        KeySym sym = XStringToKeysym(name);
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
        if (!code) {
            fprintf(stderr, "screen_watch: no key %s\n", part);
            return 0;
        }
        codes[n++] = code;
    }
    for (int i = 0; i < n - 1; ++i)
        fake(dpy, codes[i], True, CurrentTime);
    XSync(dpy, False);
    /* The time is taken as the last key goes down: that press is what the program acts on. */
    *sent_at = now_ms();
    fake(dpy, codes[n - 1], True, CurrentTime);
    XFlush(dpy);
    fake(dpy, codes[n - 1], False, CurrentTime);
    for (int i = n - 2; i >= 0; --i)
        fake(dpy, codes[i], False, CurrentTime);
    XFlush(dpy);
    return 1;
}

int main(int argc, char **argv)
{
    if (argc < 2 ||
        (strcmp(argv[1], "press") && strcmp(argv[1], "gone") && strcmp(argv[1], "shown")) ||
        (!strcmp(argv[1], "press") && argc < 3)) {
        fprintf(stderr,
                "usage: screen_watch press KEY [options] | shown [options] | gone [options]\n");
        return 2;
    }
    const int pressing = !strcmp(argv[1], "press");
    unsigned paper = 0xfffdf3, ink = 0x2b2140;
    int min_paper = 300, min_ink = 20, timeout = 5000;
    int rx = 0, ry = 0, rw = 0, rh = 0;
    for (int i = pressing ? 3 : 2; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--paper"))
            paper = parse_colour(argv[i + 1]);
        else if (!strcmp(argv[i], "--ink"))
            ink = parse_colour(argv[i + 1]);
        else if (!strcmp(argv[i], "--min"))
            min_paper = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--min-ink"))
            min_ink = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--timeout"))
            timeout = atoi(argv[i + 1]);
        else if (!strcmp(argv[i], "--region"))
            sscanf(argv[i + 1], "%d,%d,%d,%d", &rx, &ry, &rw, &rh);
        else {
            fprintf(stderr, "screen_watch: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "screen_watch: cannot open the display\n");
        return 2;
    }
    const int sw = DisplayWidth(dpy, DefaultScreen(dpy)),
              sh = DisplayHeight(dpy, DefaultScreen(dpy));
    if (rw <= 0 || rh <= 0) {
        rx = ry = 0;
        rw = sw;
        rh = sh;
    }
    if (rx < 0)
        rx = 0;
    if (ry < 0)
        ry = 0;
    if (rx + rw > sw)
        rw = sw - rx;
    if (ry + rh > sh)
        rh = sh - ry;
    struct Look l = {dpy, NULL, {0}, rx, ry, rw, rh};
    if (DefaultDepth(dpy, DefaultScreen(dpy)) < 24 || !look_open(&l)) {
        fprintf(stderr, "screen_watch: the screen cannot be read (24-bit and MIT-SHM needed)\n");
        return 2;
    }
    int box[4] = {0, 0, 0, 0};
    if (!pressing) {
        /* Shown: a balloon with words. Gone: no balloon in two looks 50 ms apart. */
        const int awaiting_shown = !strcmp(argv[1], "shown");
        const double until = now_ms() + timeout;
        int clear = 0;
        while (now_ms() < until) {
            look(&l);
            if (awaiting_shown) {
                if (balloon_shown(&l, paper, ink, min_paper, min_ink, box))
                    return 0;
            } else {
                clear = balloon_shown(&l, paper, ink, min_paper, 0, box) ? 0 : clear + 1;
                if (clear >= 2)
                    return 0;
            }
            usleep(50000);
        }
        return 1;
    }
    look(&l);
    const size_t bytes = (size_t)l.img->bytes_per_line * l.img->height;
    unsigned char *before = malloc(bytes);
    memcpy(before, l.img->data, bytes);
    double sent = 0;
    if (!send_key(dpy, argv[2], &sent))
        return 2;
    double changed = -1;
    while (now_ms() - sent < timeout) {
        look(&l);
        const double at = now_ms();
        if (changed < 0 && memcmp(before, l.img->data, bytes) != 0)
            changed = at - sent;
        if (balloon_shown(&l, paper, ink, min_paper, min_ink, box)) {
            printf("%.1f %.1f %d %d %d %d\n", at - sent, changed, box[0], box[1], box[2], box[3]);
            if (getenv("SCREEN_WATCH_CLOCK"))
                fprintf(stderr, "screen_watch: key at %.3f, balloon seen at %.3f (monotonic ms)\n",
                        sent, at);
            return 0;
        }
    }
    printf("-1 %.1f 0 0 0 0\n", changed);
    return 1;
}
