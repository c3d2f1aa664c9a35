#include "XRandrDisplay.h"

#ifdef QUORBEL_HAVE_XRANDR

#include <algorithm>
#include <cmath>
#include <cstdlib>

// X11 last: its macros (None, Bool, Status ...) would break Qt headers included after it.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

// X reports a failed request through an error handler that would otherwise end the
// process; while we talk to RandR, errors are only counted.
int g_xErrors = 0;
int countXError(Display *, XErrorEvent *)
{
    ++g_xErrors;
    return 0;
}

class XErrorTrap
{
public:
    explicit XErrorTrap(Display *dpy)
        : m_dpy(dpy)
    {
        XSync(m_dpy, False);
        g_xErrors = 0;
        m_previous = XSetErrorHandler(countXError);
    }
    ~XErrorTrap()
    {
        XSync(m_dpy, False);
        XSetErrorHandler(m_previous);
    }
    bool failed()
    {
        XSync(m_dpy, False);
        return g_xErrors != 0;
    }

private:
    Display *m_dpy;
    int (*m_previous)(Display *, XErrorEvent *);
};

// The pieces of RandR state one call needs; frees them all when it ends.
struct RandrSession
{
    Display *dpy = nullptr;
    Window root = 0;
    XRRScreenResources *res = nullptr;
    XRROutputInfo *output = nullptr;
    RROutput outputId = 0;

    ~RandrSession()
    {
        if (output)
            XRRFreeOutputInfo(output);
        if (res)
            XRRFreeScreenResources(res);
        if (dpy)
            XCloseDisplay(dpy);
    }

    bool open()
    {
        dpy = XOpenDisplay(nullptr);
        if (!dpy)
            return false;
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (!XRRQueryExtension(dpy, &eventBase, &errorBase) ||
            !XRRQueryVersion(dpy, &major, &minor) || major < 1 || (major == 1 && minor < 3))
            return false;
        root = DefaultRootWindow(dpy);
        XErrorTrap trap(dpy);
        // The "current" resources do not probe the monitors again, which can take a
        // noticeable time on real hardware; the server already knows their modes.
        res = XRRGetScreenResourcesCurrent(dpy, root);
        if (!res || trap.failed())
            return false;
        return findPrimaryOutput();
    }

    bool findPrimaryOutput()
    {
        const RROutput primary = XRRGetOutputPrimary(dpy, root);
        if (primary) {
            output = XRRGetOutputInfo(dpy, res, primary);
            if (output && output->crtc) {
                outputId = primary;
                return true;
            }
            if (output)
                XRRFreeOutputInfo(output);
            output = nullptr;
        }
        // No primary output set: the first connected output that shows a picture.
        for (int i = 0; i < res->noutput; ++i) {
            XRROutputInfo *info = XRRGetOutputInfo(dpy, res, res->outputs[i]);
            if (info && info->connection == RR_Connected && info->crtc) {
                output = info;
                outputId = res->outputs[i];
                return true;
            }
            if (info)
                XRRFreeOutputInfo(info);
        }
        return false;
    }

    const XRRModeInfo *modeInfo(RRMode id) const
    {
        for (int i = 0; i < res->nmode; ++i)
            if (res->modes[i].id == id)
                return &res->modes[i];
        return nullptr;
    }
};

int refreshOf(const XRRModeInfo &mi)
{
    double lines = mi.vTotal;
    if (mi.modeFlags & RR_DoubleScan)
        lines *= 2;
    if (mi.modeFlags & RR_Interlace)
        lines /= 2;
    if (mi.hTotal == 0 || lines <= 0)
        return 0;
    return int(std::lround(double(mi.dotClock) / (double(mi.hTotal) * lines)));
}

DisplayMode modeOf(const XRRModeInfo &mi)
{
    DisplayMode m;
    m.width = int(mi.width);
    m.height = int(mi.height);
    m.refresh = refreshOf(mi);
    m.flags = (mi.modeFlags & RR_Interlace) ? DisplayLayer::Interlaced : 0;
    return m;
}

} // namespace

namespace XRandrDisplay {

bool queryModes(QList<DisplayMode> &modes, int &depth)
{
    modes.clear();
    RandrSession s;
    if (!s.open())
        return false;
    depth = DefaultDepth(s.dpy, DefaultScreen(s.dpy));
    for (int i = 0; i < s.output->nmode; ++i) {
        const XRRModeInfo *mi = s.modeInfo(s.output->modes[i]);
        if (!mi)
            continue;
        DisplayMode m = modeOf(*mi);
        m.depth = depth;
        // A monitor may offer the same size and rate with different timings; the game
        // lists a mode once.
        if (!modes.contains(m))
            modes.append(m);
    }
    return true;
}

int setMode(const DisplayMode &wanted)
{
    RandrSession s;
    if (!s.open())
        return DisplayLayer::ChangeFailed;
    const int screen = DefaultScreen(s.dpy);
    if (wanted.depth != DefaultDepth(s.dpy, screen))
        return DisplayLayer::ChangeBadMode;

    RRMode modeId = 0;
    for (int i = 0; i < s.output->nmode && !modeId; ++i) {
        const XRRModeInfo *mi = s.modeInfo(s.output->modes[i]);
        if (!mi)
            continue;
        DisplayMode m = modeOf(*mi);
        if (m.width == wanted.width && m.height == wanted.height && m.refresh == wanted.refresh &&
            m.flags == (wanted.flags & DisplayLayer::Interlaced))
            modeId = mi->id;
    }
    if (!modeId)
        return DisplayLayer::ChangeBadMode;

    XErrorTrap trap(s.dpy);
    XRRCrtcInfo *crtc = XRRGetCrtcInfo(s.dpy, s.res, s.output->crtc);
    if (!crtc || trap.failed()) {
        if (crtc)
            XRRFreeCrtcInfo(crtc);
        return DisplayLayer::ChangeFailed;
    }
    if (crtc->mode == modeId) {
        XRRFreeCrtcInfo(crtc);
        return DisplayLayer::ChangeSuccessful;
    }

    // The screen must hold every picture: this output's at its new size and any other
    // output's as it is.
    const bool turned = crtc->rotation & (RR_Rotate_90 | RR_Rotate_270);
    const int newW = turned ? wanted.height : wanted.width;
    const int newH = turned ? wanted.width : wanted.height;
    int needW = crtc->x + newW;
    int needH = crtc->y + newH;
    for (int i = 0; i < s.res->ncrtc; ++i) {
        if (s.res->crtcs[i] == s.output->crtc)
            continue;
        XRRCrtcInfo *other = XRRGetCrtcInfo(s.dpy, s.res, s.res->crtcs[i]);
        if (!other)
            continue;
        if (other->mode) {
            needW = std::max(needW, other->x + int(other->width));
            needH = std::max(needH, other->y + int(other->height));
        }
        XRRFreeCrtcInfo(other);
    }
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    XRRGetScreenSizeRange(s.dpy, s.root, &minW, &minH, &maxW, &maxH);
    if (needW > maxW || needH > maxH) {
        XRRFreeCrtcInfo(crtc);
        return DisplayLayer::ChangeBadMode;
    }
    needW = std::max(needW, minW);
    needH = std::max(needH, minH);

    const int curW = DisplayWidth(s.dpy, screen);
    const int curH = DisplayHeight(s.dpy, screen);
    const int curWmm = DisplayWidthMM(s.dpy, screen);
    const int curHmm = DisplayHeightMM(s.dpy, screen);
    // Keep the physical size per pixel, so the dots per inch stay as they were.
    auto resize = [&](int w, int h) {
        if (w == DisplayWidth(s.dpy, screen) && h == DisplayHeight(s.dpy, screen))
            return;
        const int wmm = curW > 0 ? std::max(1, curWmm * w / curW) : w / 4;
        const int hmm = curH > 0 ? std::max(1, curHmm * h / curH) : h / 4;
        XRRSetScreenSize(s.dpy, s.root, w, h, wmm, hmm);
    };

    XGrabServer(s.dpy);
    // Grow first so the new picture fits, switch, then shrink to what is needed.
    resize(std::max(curW, needW), std::max(curH, needH));
    const Status status =
        XRRSetCrtcConfig(s.dpy, s.res, s.output->crtc, CurrentTime, crtc->x, crtc->y, modeId,
                         crtc->rotation, crtc->outputs, crtc->noutput);
    const bool switched = status == RRSetConfigSuccess && !trap.failed();
    if (switched)
        resize(needW, needH);
    else
        resize(curW, curH);
    XUngrabServer(s.dpy);
    XRRFreeCrtcInfo(crtc);
    const bool ok = switched && !trap.failed();
    return ok ? DisplayLayer::ChangeSuccessful : DisplayLayer::ChangeFailed;
}

} // namespace XRandrDisplay

#else

namespace XRandrDisplay {
bool queryModes(QList<DisplayMode> &modes, int &depth)
{
    modes.clear();
    depth = 0;
    return false;
}
int setMode(const DisplayMode &)
{
    return DisplayLayer::ChangeFailed;
}
} // namespace XRandrDisplay

#endif
