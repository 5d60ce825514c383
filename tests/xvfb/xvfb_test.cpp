// The gallery as a person sees it: with the sdl driver in a real X window
// (an Xvfb server of the test's own), typed at and clicked through the X
// server, its window compared with the program's own snapshot and closed
// from outside; and with the console driver, its transcript on standard
// output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

// Xlib's macros (None, Bool, Status) would clash with the test framework:
// its headers come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How long a wait for something that is bound to happen may last before the
// test gives up on it. Every wait ends as soon as its condition holds, so on
// a busy machine this costs time only when something is really wrong. It
// stays below the test's own limit (tests/xvfb/CMakeLists.txt), so that a
// wait that fails says what it waited for.
constexpr int kPatience = 30;

// Polls `ready` every 20 ms until it holds or `seconds` pass.
template <class F>
bool WaitFor(F ready, int seconds) {
  auto end = Clock::now() + std::chrono::seconds(seconds);
  while (!ready()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A child process with its standard streams on files.
struct Child {
  pid_t pid = -1;
  int status = -1;

  void Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& in,
             const std::string& out, const std::string& err, int keepFd = -1) {
    pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      int i = ::open(in.c_str(), O_RDONLY);
      int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (i >= 0) ::dup2(i, 0);
      if (o >= 0) ::dup2(o, 1);
      if (e >= 0) ::dup2(e, 2);
      for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) ::close(fd);
      for (const std::string& kv : env) ::putenv(const_cast<char*>(kv.c_str()));
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  bool Ended() {
    if (pid <= 0) return true;
    int st = 0;
    if (::waitpid(pid, &st, WNOHANG) != pid) return false;
    status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    pid = -1;
    return true;
  }
  // Waits for the end; after `seconds` the process is killed (status 128 + 9).
  int Wait(int seconds) {
    if (!WaitFor([&] { return Ended(); }, seconds)) {
      ::kill(pid, SIGKILL);
      int st = 0;
      ::waitpid(pid, &st, 0);
      pid = -1;
      status = 128 + SIGKILL;
    }
    return status;
  }
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

// An Xvfb server on a display number it picks itself (-displayfd), reachable
// only through its local socket.
class Xvfb {
 public:
  bool Start(const std::string& dir) {
    std::string bin = w16test::FindOnPath("Xvfb");
    if (bin.empty()) return false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    server_.Start(
        {bin, "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0", "1600x1200x24", "-noreset"}, {},
        "/dev/null", dir + "/xvfb.out", dir + "/xvfb.err", fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end && ::poll(&p, 1, 200) >= 0) {
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }
  const std::string& display() const { return display_; }

 private:
  Child server_;
  std::string display_;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB
  uint32_t at(int x, int y) const { return rgb[(size_t)y * (size_t)width + (size_t)x]; }
};

bool ReadPng(const std::string& path, Image& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return false;
  out.width = (int)image.width;
  out.height = (int)image.height;
  out.rgb.resize((size_t)out.width * (size_t)out.height);
  for (size_t i = 0; i < out.rgb.size(); ++i)
    out.rgb[i] = (uint32_t)px[3 * i] << 16 | (uint32_t)px[3 * i + 1] << 8 | px[3 * i + 2];
  return true;
}

// The X errors of the test's own requests, kept for the failure's report
// rather than ending the test (Xlib's default) or being lost.
std::string& XErrors() {
  static std::string errors;
  return errors;
}
int NoteXError(Display* dpy, XErrorEvent* e) {
  char text[128] = "";
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  XErrors() += std::string(text) + " on request " + std::to_string(e->request_code) + "\n";
  return 0;
}

// The X side: finds the program's window, reads its title and pixels,
// types and clicks through the server, closes the window as a window
// manager would.
class XClient {
 public:
  explicit XClient(const std::string& display) {
    dpy_ = XOpenDisplay(display.c_str());
    if (dpy_) XSetErrorHandler(NoteXError);
  }
  ~XClient() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool ok() const { return dpy_ != nullptr; }

  // The viewable top-level window titled `title`, 0 while there is none.
  // Looked up again before each use: a window the program has replaced is
  // never written to.
  Window ProgramWindow(const std::string& title) {
    Window root = DefaultRootWindow(dpy_), parent, *kids = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(dpy_, root, &root, &parent, &kids, &n)) {
      for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(dpy_, kids[i], &a) && a.map_state == IsViewable && Title(kids[i]) == title)
          found = kids[i];
      }
      if (kids) XFree(kids);
    }
    return found;
  }

  std::string Title(Window w) {
    Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False), name = XInternAtom(dpy_, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(dpy_, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
      title.assign((const char*)data, count);
      XFree(data);
    }
    return title;
  }

  // The window's place on the screen and its pixels.
  bool Grab(Window w, Image& out, int& screenX, int& screenY) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy_, w, &a)) return false;
    Window child;
    XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &screenX, &screenY, &child);
    XImage* img = XGetImage(dpy_, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (!img) return false;
    out.width = a.width;
    out.height = a.height;
    out.rgb.resize((size_t)a.width * (size_t)a.height);
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        out.rgb[(size_t)y * (size_t)a.width + (size_t)x] = (uint32_t)XGetPixel(img, x, y) & 0xFFFFFF;
    XDestroyImage(img);
    return true;
  }

  // Gives the window the keyboard and returns once the server says it has
  // it (keys typed before would go elsewhere).
  bool Focus(Window w) {
    XSetInputFocus(dpy_, w, RevertToParent, CurrentTime);
    XSync(dpy_, False);
    return WaitFor(
        [&] {
          Window focus = 0;
          int revert = 0;
          XGetInputFocus(dpy_, &focus, &revert);
          return focus == w;
        },
        kPatience);
  }

  void TypeKey(KeySym sym) {
    KeyCode code = XKeysymToKeycode(dpy_, sym);
    XTestFakeKeyEvent(dpy_, code, True, 0);
    XTestFakeKeyEvent(dpy_, code, False, 0);
    XSync(dpy_, False);
  }
  void ClickAt(int x, int y) {
    XTestFakeMotionEvent(dpy_, -1, x, y, 0);
    XTestFakeButtonEvent(dpy_, 1, True, 0);
    XTestFakeButtonEvent(dpy_, 1, False, 0);
    XSync(dpy_, False);
  }
  void MoveTo(int x, int y) {
    XTestFakeMotionEvent(dpy_, -1, x, y, 0);
    XSync(dpy_, False);
  }

  // What a window manager sends when the user closes the window.
  void AskToClose(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w, False, NoEventMask, &e);
    XSync(dpy_, False);
  }

 private:
  Display* dpy_ = nullptr;
};

// A dump line of a window: CLASS "TEXT" id=N x,y WxH.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

bool FindInDump(const std::string& dump, const std::string& cls, const std::string& text, Box& r) {
  std::regex line("^ *" + cls + " \"" + text + "\" id=-?[0-9]+ (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)");
  std::istringstream in(dump);
  std::string l;
  std::smatch m;
  while (std::getline(in, l))
    if (std::regex_search(l, m, line)) {
      r.left = std::stoi(m[1]);
      r.top = std::stoi(m[2]);
      r.right = r.left + std::stoi(m[3]);
      r.bottom = r.top + std::stoi(m[4]);
      return true;
    }
  return false;
}

// The clock's text run ("hh:mm:ss") in a dump's screen text: y x "TEXT".
bool ClockInDump(const std::string& dump, int& x, int& y) {
  std::regex run("^(-?[0-9]+) (-?[0-9]+) \"[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\"");
  std::istringstream in(dump);
  std::string l;
  std::smatch m;
  while (std::getline(in, l))
    if (std::regex_search(l, m, run)) {
      y = std::stoi(m[1]);
      x = std::stoi(m[2]);
      return true;
    }
  return false;
}

// The leak checker's options for a program that opens a real window: the
// suppressions in force plus those of the X side's libraries
// (tests/xvfb/lsan.supp), in one file, as the checker reads only one.
std::string LeakOptions(const std::string& dir) {
  const char* now = std::getenv("LSAN_OPTIONS");
  std::string options = now ? now : "";
  std::string supp = w16test::ReadHostFile(XVFB_LSAN_SUPP);
  std::smatch m;
  static const std::regex file("(^|:)suppressions=([^:]*)");
  if (std::regex_search(options, m, file)) {
    supp += "\n" + w16test::ReadHostFile(m[2]);
    options = m.prefix().str() + m.suffix().str();
  }
  w16test::WriteHostFile(dir + "/lsan.supp", supp);
  return "LSAN_OPTIONS=" + options + (options.empty() ? "" : ":") + "suppressions=" + dir + "/lsan.supp";
}

class GalleryWindow : public ::testing::Test {
 protected:
  std::string P(const std::string& name) { return dir_ / name; }
  w16test::TempDir dir_;
};

TEST_F(GalleryWindow, ShownTypedClickedAndClosedInARealWindow) {
  Xvfb x;
  ASSERT_TRUE(x.Start(dir_.path())) << "Xvfb did not start (Debian package xvfb, which scripts/bootstrap installs)";
  XClient xc(x.display());
  ASSERT_TRUE(xc.ok()) << "cannot connect to " << x.display();

  constexpr int kScale = 2;
  std::string script =
      "wait Gallery\n"
      "key 5\n"
      "wait-text \"upside down\"\n"
      "press Yes\n"
      "wait-text \"Last answer: Yes\"\n"
      "dump " +
      P("main.txt") +
      "\n"
      "snapshot " +
      P("main.png") +
      "\n"
      // The test types 1 through the X server: the information box.
      "wait-text \"information box\"\n"
      "dump " +
      P("box.txt") +
      "\n"
      // The test clicks its OK button with the X pointer.
      "wait-text \"Last answer: OK\"\n"
      "log \"answered with the mouse\"\n"
      // The test closes the host window.
      "wait-gone Gallery\n";
  w16test::WriteHostFile(P("script.txt"), script);
  Child gallery;
  gallery.Start({GALLERY_PATH, "--prefix=" + P("prefix"), "--driver=sdl", "--screen=640x480",
                 "--scale=" + std::to_string(kScale), "--automate=" + P("script.txt"), "--log=" + P("log.txt")},
                {"DISPLAY=" + x.display(), LeakOptions(dir_.path())}, "/dev/null", P("stdout.txt"), P("stderr.txt"));
  auto diagnostics = [&] {
    return "stderr:\n" + w16test::ReadHostFile(P("stderr.txt")) + "\nlog:\n" + w16test::ReadHostFile(P("log.txt")) +
           "\nX errors:\n" + XErrors();
  };

  // The window appears with the program's caption as its title.
  Window w = 0;
  ASSERT_TRUE(WaitFor([&] { return (w = xc.ProgramWindow("Gallery")) != 0 || gallery.Ended(); }, kPatience) && w)
      << diagnostics();

  // What the window shows is the program's screen, zoomed: once the screen
  // has been presented after the snapshot, every pixel matches, except
  // where the clock ticked meanwhile.
  Image snap;
  ASSERT_TRUE(WaitFor([&] { return ReadPng(P("main.png"), snap) || gallery.Ended(); }, kPatience) && snap.width)
      << diagnostics();
  ASSERT_EQ(snap.width, 640);
  ASSERT_EQ(snap.height, 480);
  int clockX = 0, clockY = 0;
  ASSERT_TRUE(ClockInDump(w16test::ReadHostFile(P("main.txt")), clockX, clockY));
  auto ticking = [&](int sx, int sy) {
    return sy >= clockY - 2 && sy < clockY + 24 && sx >= clockX - 4 && sx < clockX + 110;
  };
  Image shown;
  int wx = 0, wy = 0;
  long mismatches = -1;
  WaitFor(
      [&] {
        if (!xc.Grab(w, shown, wx, wy) || shown.width != snap.width * kScale || shown.height != snap.height * kScale)
          return false;
        mismatches = 0;
        for (int y = 0; y < shown.height; ++y)
          for (int x2 = 0; x2 < shown.width; ++x2)
            if (!ticking(x2 / kScale, y / kScale) && shown.at(x2, y) != snap.at(x2 / kScale, y / kScale)) ++mismatches;
        return mismatches == 0 || gallery.Ended();
      },
      kPatience);
  EXPECT_EQ(shown.width, 640 * kScale);
  EXPECT_EQ(shown.height, 480 * kScale);
  EXPECT_EQ(mismatches, 0) << "pixels of the window that differ from the snapshot";
  // And the snapshot is the gallery: the yellow shapes, the navy outline,
  // the active caption, the white client area.
  Box main;
  ASSERT_TRUE(FindInDump(w16test::ReadHostFile(P("main.txt")), "Gallery", "Gallery", main));
  auto count = [&](uint32_t rgb) {
    long n = 0;
    for (uint32_t p : snap.rgb) n += p == rgb;
    return n;
  };
  EXPECT_GT(count(0xFFFF00), 3000) << "yellow fills";
  EXPECT_GT(count(0x000080), 1000) << "navy outlines and caption";
  EXPECT_EQ(snap.at(main.left + 30, main.bottom - 20), 0xFFFFFFu) << "the client area is white";

  // Typed through the X server: the key 1 shows the information box.
  ASSERT_FALSE(gallery.Ended()) << diagnostics();
  ASSERT_TRUE((w = xc.ProgramWindow("Gallery")) != 0) << diagnostics();
  ASSERT_TRUE(xc.Focus(w)) << "the window never got the keyboard";
  xc.MoveTo(wx + 5, wy + 5);
  xc.TypeKey(XK_1);
  std::string box;
  ASSERT_TRUE(
      WaitFor([&] { return !(box = w16test::ReadHostFile(P("box.txt"))).empty() || gallery.Ended(); }, kPatience) &&
      !box.empty())
      << diagnostics();
  // Clicked through the X server: the OK button, at its place zoomed.
  Box ok;
  ASSERT_TRUE(FindInDump(box, "MsgBoxButton", "OK", ok)) << box;
  xc.ClickAt(wx + (ok.left + ok.right) / 2 * kScale, wy + (ok.top + ok.bottom) / 2 * kScale);
  EXPECT_TRUE(
      WaitFor([&] { return Has(w16test::ReadHostFile(P("log.txt")), "answered with the mouse") || gallery.Ended(); },
              kPatience))
      << diagnostics();

  // Closed as a window manager closes it: the program ends by itself.
  ASSERT_FALSE(gallery.Ended()) << "ended before it was closed\n" << diagnostics();
  ASSERT_TRUE((w = xc.ProgramWindow("Gallery")) != 0) << diagnostics();
  xc.AskToClose(w);
  EXPECT_EQ(gallery.Wait(kPatience), 0) << diagnostics();
  std::string log = w16test::ReadHostFile(P("log.txt"));
  EXPECT_TRUE(Has(log, "\"Hang the picture upside down?\" -> Yes")) << log;
  EXPECT_TRUE(Has(log, "\"This is an information box.\\rIt has one button, OK.\" -> OK")) << log;
}

TEST_F(GalleryWindow, OnTheConsoleTheMainWindowsTextIsPrintedAndTheProgramEnds) {
  w16test::WriteHostFile(P("empty.txt"), "");
  Child gallery;
  gallery.Start({GALLERY_PATH, "--prefix=" + P("prefix"), "--driver=console"}, {}, P("empty.txt"), P("stdout.txt"),
                P("stderr.txt"));
  ASSERT_EQ(gallery.Wait(60), 0) << w16test::ReadHostFile(P("stderr.txt"));
  std::string out = w16test::ReadHostFile(P("stdout.txt"));
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 6u) << out;
  EXPECT_EQ(lines[0], "-- Gallery --");
  // The rows in screen order, each at its column: the list's rows start
  // at the left edge, the texts above them one column in; the clock is on
  // the first row at the right, the focus rectangle's label right of the
  // shapes.
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(" The system font: AaBbCc 0123 {10,}[0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << lines[1];
  EXPECT_EQ(lines[2], " Helv 8: the dialog font, AaBbCc 0123");
  EXPECT_TRUE(std::regex_match(lines[3], std::regex(" {30,}Focus"))) << lines[3];
  EXPECT_EQ(lines[4], " Keys 1 to 6 show message boxes");
  EXPECT_TRUE(Has(out, "\nList item 1 of 100\nList item 2 of 100\n")) << out;
  EXPECT_FALSE(Has(out, "List item 100 of 100")) << "only what the window shows";
}

}  // namespace
