"""The one private desktop of the integration tests: an Xvfb display (Display), and on it, for the
Linux client, a D-Bus session bus, openbox when asked, XDG and HOME folders of its own and a fake
default browser that records the addresses it is given (Desktop), all of it an ordinary user's
(ordinary_user.py). Plus the X11 tools to look at windows (geometry, title, properties, icons) and
at the screen (pixels, screenshots).

Everything is started on a free display number and stopped by close() (or the with-block), also
when a check fails; only processes started here are ever stopped."""
import collections
import contextlib
import os
import re
import shutil
import signal
import subprocess
import tempfile

from checks import Failure, wait_for
from ordinary_user import OrdinaryUser


class Display:
    """A private Xvfb on a free display number (Xvfb picks it with -displayfd). It runs with
    -noreset: otherwise the server resets each time its last client disconnects and refuses
    connections meanwhile, and the polling X tools connect and disconnect all the time, so a
    program or tray starting on a display that held no other client lost that race now and
    then. It runs without -auth, so that it accepts every local client: the ordinary user's
    programs as well as the tests' X tools (its socket is the user's only way in: no TCP)."""

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        read_end, write_end = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % (width, height), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self._xvfb.kill()
            self._xvfb.wait()
            raise Failure("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        if self._xvfb.poll() is None:
            self._xvfb.terminate()
            try:
                self._xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._xvfb.kill()
                self._xvfb.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def tool_env(self):
        """The environment of an X tool run on this display."""
        return dict(os.environ, DISPLAY=self.name)

    # --- X tools ---

    def run(self, *argv, check=True):
        """Runs an X11 tool (xdotool, xwininfo, xprop, import) on this display; returns stdout.
        With check, a non-zero exit is a Failure."""
        done = subprocess.run(list(argv), env=self.tool_env(), capture_output=True, text=True,
                              timeout=30)
        if check and done.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(argv), done.stderr.strip()))
        return done.stdout

    def send_keys(self, window, *keys):
        """Presses and releases `keys` in `window`, and leaves no key held down on the display.
        xdotool presses a key through XTEST when `window` has the focus, but chooses again for
        the release: when the key-down closed the window (Esc, Return on a message box), the
        release goes as an event to a window that is gone (BadWindow) and the X server still
        holds the key down. Every window that later takes the focus then gets that key from
        Wine's key-state sync: a program closes on the stale Esc, a setup page cancels. So the
        keys are released through XTEST afterwards as well, which is a no-op for a key that is
        up. xdotool's own result is not used: the caller checks the effect."""
        self.run("xdotool", "key", "--window", str(window), *keys, check=False)
        self.run("xdotool", "keyup", *keys, check=False)

    def search(self, name=None, cls=None, only_visible=True):
        """Ids of the windows whose whole name (or class) matches the regular expression."""
        argv = ["xdotool", "search"]
        if only_visible:
            argv.append("--onlyvisible")
        argv += ["--name", "^%s$" % name] if name is not None else ["--class", cls]
        return [int(w) for w in self.run(*argv, check=False).split()]

    def info(self, window):
        """{x, y, width, height, viewable} of a window from xwininfo (x, y absolute), or None
        when the window is gone."""
        out = self.run("xwininfo", "-id", str(window), check=False)
        fields = {}
        for key, pattern in (("x", r"Absolute upper-left X:\s+(-?\d+)"),
                             ("y", r"Absolute upper-left Y:\s+(-?\d+)"),
                             ("width", r"Width:\s+(\d+)"), ("height", r"Height:\s+(\d+)")):
            match = re.search(pattern, out)
            if not match:
                return None
            fields[key] = int(match.group(1))
        fields["viewable"] = "Map State: IsViewable" in out
        return fields

    def geometry(self, window):
        """(x, y, width, height) of the X window, x and y absolute."""
        info = self.info(window)
        if info is None:
            raise Failure("window %s is gone" % window)
        return (info["x"], info["y"], info["width"], info["height"])

    def viewable(self, window):
        info = self.info(window)
        return bool(info) and info["viewable"]

    def prop(self, window, name):
        """xprop's line for one property of the window ("" when unreadable)."""
        return self.run("xprop", "-id", str(window), name, check=False)

    def title(self, window):
        """_NET_WM_NAME of the window as text (None when it has none)."""
        out = self.run("xprop", "-id", str(window), "-notype", "_NET_WM_NAME", check=False)
        _, sep, value = out.partition("=")
        value = value.strip()
        if not sep or not (value.startswith('"') and value.endswith('"')):
            return None
        # xprop writes the UTF-8 bytes with C escapes for quotes and backslashes.
        value = value[1:-1].encode("latin-1", "backslashreplace").decode("unicode_escape")
        return value.encode("latin-1").decode("utf-8")

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame; zeros without one."""
        match = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)",
                          self.prop(window, "_NET_FRAME_EXTENTS"))
        return tuple(int(v) for v in match.groups()) if match else (0, 0, 0, 0)

    def window_icons(self, window):
        """The icon images of the X window (_NET_WM_ICON): [(width, height, the most common
        opaque colour as (r, g, b))]."""
        out = self.run("xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c",
                       "_NET_WM_ICON", check=False)
        if "=" not in out:
            return []
        numbers = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]
        icons = []
        while len(numbers) >= 2:
            width, height = numbers[0], numbers[1]
            pixels, numbers = numbers[2:2 + width * height], numbers[2 + width * height:]
            colours = collections.Counter(((p >> 16) & 255, (p >> 8) & 255, p & 255)
                                          for p in pixels if (p >> 24) & 255 >= 128)
            icons.append((width, height, colours.most_common(1)[0][0] if colours else None))
        return icons

    def viewable_top_levels(self):
        """Ids of the root's children that are mapped and viewable."""
        out = self.run("xwininfo", "-root", "-children")
        ids = [line.split()[0] for line in out.splitlines() if line.strip().startswith("0x")]
        return [int(w, 16) for w in ids if self.viewable(w)]

    # --- the screen ---

    def pixels(self):
        """The whole screen now, as an Image."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              capture_output=True, env=self.tool_env(), timeout=30,
                              check=True).stdout
        return Image(data)

    def pixel(self, x, y):
        """(r, g, b) of the screen at (x, y), or None when it cannot be read."""
        done = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y),
                               "-depth", "8", "rgb:-"], env=self.tool_env(),
                              capture_output=True, timeout=30)
        return tuple(done.stdout[:3]) if done.returncode == 0 and len(done.stdout) >= 3 else None

    def screenshot(self, path):
        """The whole screen as a PNG file (kept as evidence to look at)."""
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self.run("import", "-window", "root", path)
        print("screenshot:", path, flush=True)
        return path


class Image:
    """A PPM screenshot."""

    def __init__(self, data):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not header:
            raise Failure("unexpected screenshot format")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.data = data[header.end():]

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])


class Window:
    """One X window on a display, by id."""

    def __init__(self, display, wid):
        self.display = display
        self.wid = str(wid)

    def info(self):
        return self.display.info(self.wid)

    def viewable(self):
        return self.display.viewable(self.wid)

    def prop(self, name):
        return self.display.prop(self.wid, name)

    def title(self):
        return self.display.title(self.wid)

    def frame_extents(self):
        return self.display.frame_extents(self.wid)

    def client_rect(self):
        return self.display.geometry(self.wid)

    def outer_rect(self):
        """(x, y, width, height) of the window with the window manager's frame."""
        left, right, top, bottom = self.frame_extents()
        x, y, w, h = self.client_rect()
        return (x - left, y - top, w + left + right, h + top + bottom)


class Desktop(Display):
    """A display with what a Linux desktop program expects: a D-Bus session bus, openbox when
    window_manager is set, HOME and XDG folders of its own (removed by close()), and a fake
    default browser for http and https that appends each address to a log. env() is the
    environment for programs on it; with proxy_url their http traffic goes there. The folders
    (the root too: it is XDG_RUNTIME_DIR) and the session bus are the ordinary user's, `user`;
    spawn(as_user=True) starts a program as that user. What a test makes there later for the
    user it gives with give()."""

    def __init__(self, screen=(1024, 768), window_manager=False, proxy_url=None,
                 name="desktop"):
        self.root = tempfile.mkdtemp(prefix="zorvik-%s-" % name)
        self.user = OrdinaryUser()
        self.proxy_url = proxy_url
        self.processes = []  # each in its own process group, stopped in reverse order
        self.bus_address = None
        self._xvfb = None
        try:
            self._install_fake_browser()
            self.give(self.root)
            self._start_dbus()
            super().__init__(*screen)
            if window_manager:
                self._start_openbox()
        except BaseException:
            self.close()
            raise

    def _start_dbus(self):
        """The user's session bus; it also lets root in, for the tests' own services and
        tools."""
        config = os.path.join(self.root, "session-bus.conf")
        with open(config, "w") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration '
                    '1.0//EN" "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    '<busconfig><include>/usr/share/dbus-1/session.conf</include>'
                    '<policy context="default"><allow user="root"/></policy></busconfig>\n')
        bus = self.spawn(["dbus-daemon", "--config-file=" + config, "--nofork",
                          "--print-address=1"], as_user=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.bus_address = bus.stdout.readline().strip()
        bus.stdout.close()
        if not self.bus_address:
            raise Failure("dbus-daemon did not report an address")

    def _install_fake_browser(self):
        self.browser_log = os.path.join(self.root, "browser-urls.txt")
        for folder in ("home", "cache", "config", os.path.join("data", "applications")):
            os.makedirs(os.path.join(self.root, folder), exist_ok=True)
        script = os.path.join(self.root, "fake-browser")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % self.browser_log)
        os.chmod(script, 0o755)
        with open(os.path.join(self.root, "data", "applications",
                               "zorvik-test-browser.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Test browser\nNoDisplay=true\n"
                    "Exec=%s %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n"
                    % script)
        with open(os.path.join(self.root, "config", "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n"
                    "x-scheme-handler/http=zorvik-test-browser.desktop\n"
                    "x-scheme-handler/https=zorvik-test-browser.desktop\n")

    def _start_openbox(self):
        """Starts openbox and returns once it handles requests. Its _NET_SUPPORTING_WM_CHECK
        comes too early for that: openbox sets it before loading its configuration, and a map
        request that arrives in that time lands in openbox's own event queue, which its main loop
        only looks at when the next X event comes in; in a quiet session the window then never
        appears. openbox runs its --startup command just before entering the main loop."""
        marker = os.path.join(self.root, "openbox-running")
        self.spawn(["openbox", "--sm-disable", "--startup", "touch '%s'" % marker], log="openbox")
        wait_for(lambda: os.path.exists(marker), "openbox to enter its main loop")

    def env(self, extra=None):
        """A clean environment on this desktop: none of the caller's session, desktop or proxy
        variables, GTK on X11, settings in memory."""
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "DBUS_", "GTK_", "WAYLAND")) and
               k.lower() not in ("http_proxy", "https_proxy", "no_proxy", "all_proxy")}
        env.update(HOME=os.path.join(self.root, "home"), NO_AT_BRIDGE="1", GDK_BACKEND="x11",
                   XDG_DATA_HOME=os.path.join(self.root, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                   XDG_CACHE_HOME=os.path.join(self.root, "cache"), XDG_RUNTIME_DIR=self.root,
                   GSETTINGS_BACKEND="memory", WEBKIT_DISABLE_COMPOSITING_MODE="1")
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        if self._xvfb is not None:
            env["DISPLAY"] = self.name
        else:
            env.pop("DISPLAY", None)
        if self.proxy_url:
            env.update(http_proxy=self.proxy_url, no_proxy="")
        env.update(extra or {})
        return env

    def tool_env(self):
        return self.env()

    def spawn(self, argv, log=None, env=None, as_user=False, **kwargs):
        """Starts a process in its own process group (it and its children are stopped together
        by stop() and close()), as the ordinary user with as_user; its output goes to the log
        `log` (see log()) or nowhere."""
        if "stdout" not in kwargs:
            kwargs["stdout"] = (open(os.path.join(self.root, log + ".log"), "ab") if log
                                else subprocess.DEVNULL)
            kwargs["stderr"] = subprocess.STDOUT
        if as_user:
            kwargs.update(self.user.popen_options())
        process = subprocess.Popen(argv, env=env or self.env(), start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def stop(self, process):
        """Ends a process started by spawn(), with its process group: TERM, then KILL. Children
        left in the group after the leader has gone (WebKit's) are ended too."""
        if process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGTERM)
            try:
                process.wait(3)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(process.pid, signal.SIGKILL)
                process.wait(3)
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.killpg(process.pid, signal.SIGKILL)

    def give(self, path):
        """Makes what the test made at `path` the ordinary user's."""
        self.user.give(path)

    def browser_urls(self):
        """The addresses the fake default browser was given, in order."""
        if not os.path.exists(self.browser_log):
            return []
        with open(self.browser_log) as f:
            return f.read().split()

    def log(self, name):
        path = os.path.join(self.root, name + ".log")
        if not os.path.exists(path):
            return ""
        with open(path, errors="replace") as f:
            return f.read()

    def close(self):
        for process in reversed(self.processes):
            self.stop(process)
        if self._xvfb is not None:
            super().close()
        shutil.rmtree(self.root, ignore_errors=True)
