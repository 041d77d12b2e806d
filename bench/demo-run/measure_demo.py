#!/usr/bin/env python3
"""Measures the demo run as a new user meets it: `make run` (scripts/run-demo) of a tree on a
virtual display with a window manager, the login typed into the login window, then

  login to live   seconds from Enter in the login window until the "Please wait..." window is
                  gone and the quote server has taken the last registration of the first
                  quote window (no new one for 3 s): what the panes show is then the server's;
  registrations   the registration and closing frames the server took in that time;
  steady CPU      Tessel's processor time (user + system, from /proc/<pid>/stat) over a window
                  of --quiet seconds after it is live, in percent of one core;
  RSS             Tessel's resident memory at the end of that window.

With --unclean the program is killed (SIGKILL) once live and started again, and the second
login is measured: the path after an unclean end.

With --to-login N it measures the way in instead, N times: seconds from the command `make run`
(with nothing to build: build/run is brought up to date first, untimed) until the login window
shows, each run ended there. Prints min / median / max.

  bench/demo-run/measure_demo.py [--tree PATH] [--unclean] [--quiet SECONDS] [--label TEXT]
  bench/demo-run/measure_demo.py [--tree PATH] --to-login N [--label TEXT]

The tree's build/run must be built (`cmake --build build/run`); run-demo builds what is
missing. Prints one line of figures with the load average at the start and the end.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

LOGIN_TITLE = "^(Login|登录|登錄)$"
WAIT_TITLE = r"^(Please wait\.\.\.|请稍候\.\.\.|請稍候\.\.\.)$"
QUIET_REGISTRATIONS_S = 3.0


def loadavg():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def descendants(pid):
    found, todo = [], [pid]
    while todo:
        kids = children(todo.pop())
        found += kids
        todo += kids
    return found


def children(pid):
    out = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[1]) == pid:
                out.append(int(entry))
        except OSError:
            pass
    return out


def comm(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def windows(display, pid, name):
    r = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", name],
                       env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    return r.stdout.split()


class Demo:
    """One `make run` of the tree on the display; the quote server's log followed by line."""

    def __init__(self, tree, display, command=("scripts/run-demo",)):
        self.tree = tree
        self.display = display
        self.log_path = os.path.join(tree, "build/run/demo/quote-sim.log")
        self.out = open(os.path.join(tree, "build/run/demo-measure.out"), "w")
        env = dict(os.environ, DISPLAY=display)
        self.started = time.time()
        self.proc = subprocess.Popen(list(command), cwd=tree, env=env, stdout=self.out,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        self.pid = self.wait_for_tessel()
        self.offset = 0
        self.lines = []  # (time, line) of the quote server's log

    def wait_for_tessel(self, timeout=900):
        end = time.time() + timeout
        while time.time() < end:
            if self.proc.poll() is not None:
                sys.exit(f"run-demo ended ({self.proc.returncode}); see build/run/demo-measure.out")
            for child in descendants(self.proc.pid):
                if comm(child) == "tessel":
                    return child
            time.sleep(0.02)
        sys.exit("Tessel did not start")

    def follow(self):
        now = time.time()
        try:
            with open(self.log_path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except OSError:
            return
        end = data.rfind(b"\n")
        if end < 0:
            return
        self.offset += end + 1
        for line in data[:end].split(b"\n"):
            self.lines.append((now, line.decode("utf-8", "replace")))

    def login_shown(self, timeout=120):
        """Seconds from the command until the login window is mapped."""
        end = time.time() + timeout
        while time.time() < end:
            if windows(self.display, self.pid, LOGIN_TITLE):
                return time.time() - self.started
            time.sleep(0.02)
        self.screenshot("no-login")
        sys.exit("no login window (screen: build/run/demo-no-login.png)")

    def login(self, password="demo", timeout=120):
        end = time.time() + timeout
        while time.time() < end:
            found = windows(self.display, self.pid, LOGIN_TITLE)
            if found:
                break
            time.sleep(0.2)
        else:
            self.screenshot("no-login")
            sys.exit("no login window (screen: build/run/demo-no-login.png)")
        time.sleep(2.0)  # the window settles and takes the focus
        self.follow()
        self.mark = len(self.lines)
        env = dict(os.environ, DISPLAY=self.display)
        for _ in range(5):
            subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], env=env, capture_output=True)
            subprocess.run(["xdotool", "key", "ctrl+a"], env=env, check=True)
            subprocess.run(["xdotool", "type", "--delay", "20", password], env=env, check=True)
            subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
            t0 = time.time()
            # The login went out when the login window closes or the server saw it.
            while time.time() - t0 < 5:
                self.follow()
                if any(line.startswith("login ok") for _, line in self.lines[self.mark:]):
                    return t0
                time.sleep(0.05)
        self.screenshot("login-failed")
        sys.exit("the login did not reach the server (screen: build/run/demo-login-failed.png)")

    def screenshot(self, name):
        path = os.path.join(self.tree, f"build/run/demo-{name}.png")
        subprocess.run(f"xwd -root -display {self.display} | xwdtopnm 2>/dev/null | pnmtopng > '{path}'", shell=True)

    def until_live(self, t0, timeout=180):
        # Live: no new registration for a few seconds. The wait window's last closing is
        # noted; one still mapped then is reported as such.
        wait_seen = False
        wait_gone = None
        while time.time() - t0 < timeout:
            self.follow()
            waiting = bool(windows(self.display, self.pid, WAIT_TITLE))
            if waiting:
                wait_seen = True
                wait_gone = None
            elif wait_gone is None:
                wait_gone = time.time()
            regs = [t for t, line in self.lines[self.mark:] if line.startswith("quotes registered")]
            if regs and time.time() - regs[-1] >= QUIET_REGISTRATIONS_S:
                closes = sum(1 for _, line in self.lines[self.mark:] if line.startswith("quotes closed"))
                figures = {"last_registration_s": regs[-1] - t0, "first_registration_s": regs[0] - t0,
                           "half_registered_s": regs[len(regs) // 2] - t0,
                           "registered": len(regs), "closed": closes}
                if not wait_seen:
                    figures["wait_window"] = "never"
                elif waiting:
                    self.screenshot("wait-mapped")
                    figures["wait_window"] = "still-mapped"
                else:
                    figures["wait_gone_s"] = wait_gone - t0
                if os.environ.get("MEASURE_TIMELINE"):
                    buckets = {}
                    for t in regs:
                        buckets[int((t - t0) * 2) / 2] = buckets.get(int((t - t0) * 2) / 2, 0) + 1
                    print("registrations by half second:", sorted(buckets.items()), file=sys.stderr)
                return figures
            time.sleep(0.05)
        self.screenshot("not-live")
        regs = [t - t0 for t, line in self.lines[self.mark:] if line.startswith("quotes registered")]
        sys.exit(f"not live within the time-out: {len(regs)} registrations, the last at "
                 f"{regs[-1] if regs else 0:.1f} s (screen: build/run/demo-not-live.png)")

    def quiet(self, seconds):
        before = cpu_seconds(self.pid)
        t = time.time()
        time.sleep(seconds)
        used = cpu_seconds(self.pid) - before
        return {"cpu_pct": 100.0 * used / (time.time() - t), "rss_mb": rss_mb(self.pid)}

    def stop(self, sig=signal.SIGTERM):
        """Ends Tessel and waits for run-demo, which ends when Tessel has written its files."""
        try:
            os.kill(self.pid, sig)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(timeout=120)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        self.out.close()


def start_display():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(w)
    # Xvfb writes the number of the display it could take, the first free one, once it
    # listens; it closes the pipe unwritten when it could take none.
    number = os.read(r, 16).decode().strip()
    os.close(r)
    if not number.isdigit():
        xvfb.wait()
        sys.exit(f"measure_demo: Xvfb found no free display (it ended with {xvfb.returncode})")
    display = f":{number}"
    for _ in range(100):  # the server answers before anything is started on it
        if subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display),
                          capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    else:
        xvfb.kill()
        sys.exit(f"measure_demo: the virtual display {display} never answered")
    wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display), stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, start_new_session=True)
    time.sleep(1.0)
    return display, [wm, xvfb]


# The programs this measure drives, with the Debian package of each; none is a build or test need,
# so scripts/setup-deps does not install them.
DISPLAY_TOOLS = {"Xvfb": "xvfb", "openbox": "openbox", "xdotool": "xdotool"}
SCREENSHOT_TOOLS = {"xwd": "x11-apps", "xwdtopnm": "netpbm", "pnmtopng": "netpbm"}


def require(tools):
    missing = {name: package for name, package in tools.items() if shutil.which(name) is None}
    if missing:
        names = ", ".join(missing)
        packages = " ".join(sorted(set(missing.values())))
        sys.exit(f"measure_demo: {names} not found; install them with: sudo apt-get install {packages}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tree", default=os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    ap.add_argument("--unclean", action="store_true")
    ap.add_argument("--quiet", type=float, default=0.0)
    ap.add_argument("--label", default="")
    ap.add_argument("--to-login", type=int, default=0, metavar="N")
    args = ap.parse_args()
    require(DISPLAY_TOOLS if args.to_login > 0 else dict(DISPLAY_TOOLS, **SCREENSHOT_TOOLS))
    if args.to_login > 0:
        to_login(args)
        return

    display, helpers = start_display()
    load_start = loadavg()
    try:
        demo = Demo(args.tree, display)
        live = demo.until_live(demo.login())
        if args.unclean:
            demo.stop(signal.SIGKILL)
            demo = Demo(args.tree, display)
            live = demo.until_live(demo.login())
        steady = demo.quiet(args.quiet) if args.quiet > 0 else {}
        demo.screenshot("live")
        demo.stop()
    finally:
        for p in helpers:
            p.terminate()
            p.wait()
    figures = dict(live, **steady)
    text = " ".join(f"{k}={v:.2f}" if isinstance(v, float) else f"{k}={v}" for k, v in figures.items())
    print(f"{args.label} {'unclean' if args.unclean else 'clean'}: {text} load {load_start} -> {loadavg()}")


def to_login(args):
    subprocess.run(["make", "--no-print-directory", "build-run"], cwd=args.tree, check=True,
                   stdout=subprocess.DEVNULL)
    display, helpers = start_display()
    load_start = loadavg()
    times = []
    try:
        for _ in range(args.to_login):
            demo = Demo(args.tree, display, ("make", "--no-print-directory", "run"))
            times.append(demo.login_shown())
            demo.stop()
    finally:
        for p in helpers:
            p.terminate()
            p.wait()
    times.sort()
    print(f"{args.label} make run to the login window, {len(times)} runs: min {times[0]:.2f} s, median "
          f"{times[len(times) // 2]:.2f} s, max {times[-1]:.2f} s; load {load_start} -> {loadavg()}")


if __name__ == "__main__":
    main()
