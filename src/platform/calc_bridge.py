#!/usr/bin/python3
# The spreadsheet link's bridge to LibreOffice Calc: the program starts it beside itself and talks
# to it in JSON lines on its standard input and output; it talks to Calc over UNO on a private
# pipe. It is a process of its own so that Calc's remote runtime stays out of the program (its
# threads, its memory and its exit), and a Calc that hangs or dies costs the program nothing but
# this process.
#
# Requests, one JSON object a line:
#   {"op": "open", "file": PATH, "sheet": NAME, "afresh": BOOL}
#                                                 -> {"ready": true} or {"error": KIND, "detail": TEXT}
#     (a workbook Calc already has open is talked to as it stands there, or, afresh, closed and
#     opened again from its file: a copy the program has just written)
#   {"op": "write", "seq": N, "steps": [STEP, ...]} -> {"done": N} once written (a lost Calc answers
#                                                    {"lost": TEXT} once)
#   {"op": "watch", "cells": [[R, C], ...]}       -> from then on {"cells": [[R, C, TEXT], ...], "seen": N}
#     whenever watched cells changed: their texts as a read gives them, after the writes up to N
#   {"op": "read", "id": N, "row": R, "col": C}   -> {"id": N, "text": TEXT} or {"id": N, "error": KIND}
#     (a number cell's TEXT is its value, written with a point and no grouping)
#   {"op": "quit"}
# While a request waits on a Calc that works, {"working": true} comes every WORKING_SECONDS.
# STEP: ["p", row, col, text] writes a cell's text (as a text cell), ["s", row, col] selects a
# cell, ["b"] makes the selected cell bold, ["c", rgb] colours its font, ["a", sheet] activates a
# sheet, ["e", row, col, text] empties a cell that still reads text (one typed over since stays,
# and is told again when watched), ["n", text] sets the selected cell's note (an empty text takes away a note the link
# wrote there, one that begins with LINK_NOTE, and the red of its font), ["t", text] sets the
# workbook window's title. Rows and columns are 1-based. The texts of one write go to Calc in as few ranges as can
# be, each range made only of the write's own cells (see write_texts).
#
# The program never waits for a write, and reads the watched cells (an order row's) from what this
# bridge last told it: a Calc that is slow to write keeps the program's window thread free. The
# watched cells are looked at every SCAN_SECONDS: after a request once the last look is that old,
# and while no request comes. A watched cell this bridge writes counts as told with its text.
#
# Error kinds: "no-uno" (python3-uno missing), "no-program" (no soffice), "no-windows" (a Calc
# without windows, the no-GUI package, asked to open a workbook on a display), "start-failed"
# (soffice did not answer in time), "not-answering" (a Calc already running on the pipe did not
# take the connection and did no work for ANSWER_SECONDS: it has stopped), "no-workbook" (the workbook could not be opened), "in-use"
# (another program's link holds the workbook), "lost" (Calc went away).
#
# One Calc serves every link of the user (the pipe is the user's): two terminals of one user
# each open their own workbook in it. A workbook is held by the program (the bridge's parent)
# whose link opened it first, for as long as that program runs: another program's link is
# refused it ("in-use"), so two terminals never write the same rows or send the same order row.

import fcntl
import hashlib
import select
import json
import math
import os
import shutil
import signal
import subprocess
import sys
import threading
import time
import urllib.parse

try:
    import uno
    import unohelper
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
    from com.sun.star.util import XCloseListener
except ImportError as e:  # the answer to the first request says why
    uno = None
    IMPORT_ERROR = str(e)

START_SECONDS = float(os.environ.get("TESSEL_CALC_START_SECONDS", "60"))
# The program that started the bridge, taken at the start: asked later, a bridge whose program
# has ended (killed while Calc started) would name init, which never ends, as the workbook's holder.
PROGRAM = os.getppid()
# How often the watched cells are looked at (a test looks less often, to show what one look misses).
SCAN_SECONDS = float(os.environ.get("TESSEL_CALC_SCAN_SECONDS", "0.1"))
# How long Calc may go without using the processor, or waiting for it or the disk, while the link
# waits on it before it is taken for stopped (the link's time-out of a request). A stopped or hung
# Calc does neither; a Calc that a busy machine slows does, and is waited for, up to START_SECONDS.
ANSWER_SECONDS = 5.0
# While a request waits on a Calc that works, the program is told so this often ({"working": true}).
WORKING_SECONDS = 1.0
# How every note the link writes begins (kLinkNoteLead in dde_conversation.h).
LINK_NOTE = "Tessel"


# A Calc nobody sees ends with its bridge, however the bridge ends (killed too): a guard process
# of its own session holds the read end of a pipe only the bridge writes to, and when that ends
# without the word that Calc was closed, it kills Calc's whole process group. A signal to the
# first process alone is not enough: oosplash blocks SIGTERM and, told while its soffice.bin
# ends, can hang on it for good with the ended soffice.bin unreaped beneath it.
GUARD = (
    "import os, signal, sys\n"
    "if sys.stdin.buffer.read() != b'closed':\n"
    "    try:\n"
    "        os.killpg(int(sys.argv[1]), signal.SIGKILL)\n"
    "    except OSError:\n"
    "        pass\n"
)


def end_calc(office, patience):
    # SIGTERM to every process of Calc's group (soffice.bin with its oosplash), then SIGKILL to
    # whatever of the group is left once oosplash has ended or patience seconds have passed.
    for sig, wait in ((signal.SIGTERM, patience), (signal.SIGKILL, None)):
        try:
            os.killpg(office.pid, sig)
        except OSError:
            pass
        try:
            office.wait(wait)
        except subprocess.TimeoutExpired:
            pass


def has_windows(soffice):
    # The desktop Calc's core brings the X11 window plugin beside soffice; the no-GUI core has
    # none. Another desktop's plugin (gtk3, kf5) may be left there by a package of its own after
    # the desktop core was replaced by the no-GUI one, and does not make that core show windows.
    folder = os.path.dirname(os.path.realpath(soffice))
    return os.path.exists(os.path.join(folder, "libvclplug_genlo.so"))


def stat_fields(path):
    # The fields of a /proc stat file after the program's name in brackets: the state first.
    with open(path) as f:
        return f.read().rsplit(")", 1)[1].split()


def started(pid):
    # A process's start time, so that a number the system gave out again is not taken for it.
    try:
        return stat_fields("/proc/%d/stat" % pid)[19]
    except (OSError, IndexError, ValueError):
        return None


def hold_workbook(url):
    # Records this bridge's program as the workbook's holder, unless another running program
    # is: False then. The record is a small file per workbook in the user's runtime folder.
    folder = os.environ.get("XDG_RUNTIME_DIR") or "/tmp"
    name = "tessel-dde-%d-%s" % (os.getuid(), hashlib.sha1(url.encode()).hexdigest()[:16])
    owner = PROGRAM
    with open(os.path.join(folder, name + ".lock"), "a+") as guard:
        fcntl.flock(guard, fcntl.LOCK_EX)
        record = os.path.join(folder, name + ".holder")
        try:
            with open(record) as f:
                pid, start = f.read().split()
            if int(pid) != owner and started(int(pid)) == start:
                return False
        except (OSError, ValueError):
            pass
        with open(record, "w") as f:
            f.write("%d %s\n" % (owner, started(owner)))
    return True


def calc_processes(pipe):
    # The processes of the Calc that listens on the pipe: its arguments name the pipe.
    mark = ("pipe,name=%s;" % pipe).encode()
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    if mark in f.read():
                        found.append(entry)
            except OSError:
                pass
    return found


def processor_use(pids):
    # The processor time the processes have used so far, in clock ticks, and whether one of their
    # threads waits for the processor or for the disk (a busy machine keeps it waiting).
    total, waiting = 0, False
    for pid in pids:
        try:
            fields = stat_fields("/proc/%s/stat" % pid)
            total += int(fields[11]) + int(fields[12])
            for task in os.listdir("/proc/%s/task" % pid):
                waiting = waiting or stat_fields("/proc/%s/task/%s/stat" % (pid, task))[0] in ("R", "D")
        except (OSError, IndexError, ValueError):
            pass
    return total, waiting


class Progress:
    # Whether the Calc on a pipe still works: stalled once it has used no processor time and had
    # no thread waiting for the processor or the disk for ANSWER_SECONDS.
    def __init__(self, pipe):
        self.pipe = pipe
        self.ticks = None
        self.since = time.monotonic()

    def stalled(self):
        ticks, waiting = processor_use(calc_processes(self.pipe))
        now = time.monotonic()
        if ticks != self.ticks or waiting:
            self.ticks = ticks
            self.since = now
        return now - self.since > ANSWER_SECONDS


REPLY_LOCK = threading.Lock()


def reply(obj):
    # Also called from Calc's callback thread (a workbook closed).
    with REPLY_LOCK:
        sys.stdout.write(json.dumps(obj, ensure_ascii=False) + "\n")
        sys.stdout.flush()


if uno is not None:
    class WorkbookWatch(unohelper.Base, XCloseListener):
        # Told when the workbook goes away (the user closed it, or Calc): the link hears at once.
        # Calc's cells of a closed workbook take writes without a word, so nothing else would.
        def __init__(self, calc):
            self.calc = calc

        def queryClosing(self, event, ownership):
            pass

        def notifyClosing(self, event):
            self.calc.went_away("the workbook was closed")

        def disposing(self, event):
            self.calc.went_away("the workbook was closed")


def number_text(value):
    # A whole number without a point; any other the shortest text that reads back as it.
    if math.isfinite(value) and abs(value) < 2 ** 63 and value == int(value):
        return str(int(value))
    return repr(value)


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


class Calc:
    def __init__(self, args):
        self.headless = "--headless" in args
        self.profile = args[args.index("--profile") + 1] if "--profile" in args else None
        self.pipe = args[args.index("--pipe") + 1] if "--pipe" in args else "tessel-dde-%d" % os.getuid()
        self.office = None  # the soffice this bridge started, the first of its own process group
        self.guard = None  # the guard that ends a Calc nobody sees if the bridge ends first
        self.doc = None
        self.sheet = None
        self.selected = (1, 1)
        self.lost = None
        self.cells = {}
        self.watched = {}  # column -> rows
        self.reported = {}  # (row, column) -> text last told
        self.seen = 0  # the last write done
        self.scanned = 0.0

    def connect(self):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)

    def connect_in_time(self):
        # The connection to a Calc already listening on the pipe, or NoConnectException at once
        # when none listens; None when one listens but has stopped without answering (it used no
        # processor time for ANSWER_SECONDS, or has not answered in START_SECONDS: the attempt is
        # left hanging, and the bridge ends without waiting for it).
        outcome = {}

        def attempt():
            try:
                outcome["ctx"] = self.connect()
            except Exception as e:
                outcome["error"] = e

        thread = threading.Thread(target=attempt, daemon=True)
        thread.start()
        progress = Progress(self.pipe)
        deadline = time.monotonic() + START_SECONDS
        while True:
            thread.join(0.25)
            if not thread.is_alive():
                break
            if progress.stalled() or time.monotonic() > deadline:
                return None
        if "error" in outcome:
            raise outcome["error"]
        return outcome["ctx"]

    def start(self):
        # A Calc already listening on the pipe (one started for the link before) is used as it is.
        try:
            ctx = self.connect_in_time()
            if ctx is None:
                return "not-answering", "LibreOffice Calc stopped: no answer and no work for %g s" % ANSWER_SECONDS
            return ctx, None
        except NoConnectException:
            pass
        soffice = shutil.which("soffice") or shutil.which("libreoffice")
        if soffice is None:
            return "no-program", "soffice is not installed"
        if not self.headless and not has_windows(soffice):
            # It would crash on the display: the user needs the desktop package.
            return "no-windows", "LibreOffice Calc is installed without windows (libreoffice-calc-nogui)"
        cmd = [soffice, "--norestore", "--nologo", "--nodefault", "--nolockcheck",
               "--accept=pipe,name=%s;urp;" % self.pipe]
        if self.headless:
            cmd[1:1] = ["--headless", "--invisible"]
        if self.profile:
            cmd.append("-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.abspath(self.profile)))
        self.office = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
        if self.headless:
            self.guard = subprocess.Popen([sys.executable, "-c", GUARD, str(self.office.pid)],
                                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            try:
                return self.connect(), None
            except NoConnectException:
                # An soffice that found another one running on its profile hands the request over
                # and ends with 0: that one opens the pipe. Any other end is a failure.
                if self.office.poll() not in (None, 0):
                    return "start-failed", "soffice ended with %d" % self.office.returncode
                time.sleep(0.1)
        return "start-failed", "soffice did not answer in %g s" % START_SECONDS

    def open(self, path, sheet_name, afresh):
        ctx, detail = self.start()
        if isinstance(ctx, str):
            return {"error": ctx, "detail": detail}
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        url = uno.systemPathToFileUrl(os.path.abspath(path))
        if not hold_workbook(url):
            return {"error": "in-use", "detail": "another program's link holds " + path}
        # A workbook the user already has open is the one talked to.
        doc = None
        components = desktop.Components.createEnumeration()
        while components.hasMoreElements():
            c = components.nextElement()
            if hasattr(c, "getURL") and c.getURL() == url:
                doc = c
        if doc is not None and afresh:
            try:
                doc.close(True)
            except Exception as e:
                return {"error": "no-workbook", "detail": str(e)}
            doc = None
        elif doc is not None and hasattr(doc, "setTitle"):
            # The window's own title again: the mark of a link that left it goes.
            doc.setTitle(os.path.basename(path))
        if doc is None:
            try:
                doc = desktop.loadComponentFromURL(url, "_default", 0, (prop("Hidden", self.headless),))
            except Exception as e:
                return {"error": "no-workbook", "detail": str(e)}
        if doc is None or not hasattr(doc, "getSheets"):
            return {"error": "no-workbook", "detail": "not a spreadsheet"}
        self.doc = doc
        doc.addCloseListener(WorkbookWatch(self))
        sheets = doc.getSheets()
        self.sheet = sheets.getByName(sheet_name) if sheets.hasByName(sheet_name) else sheets.getByIndex(0)
        return {"ready": True}

    def went_away(self, why):
        with REPLY_LOCK:
            if self.lost:
                return
            self.lost = why
        reply({"lost": why})

    def cell(self, row, col):
        # Each cell's remote object is asked for once: a call to Calc costs far more than a lookup.
        c = self.cells.get((row, col))
        if c is None:
            c = self.cells[(row, col)] = self.sheet.getCellByPosition(col - 1, row - 1)
        return c

    def write(self, steps):
        # The texts first, in as few calls as can be: a call costs about half a millisecond in
        # Calc, a cell of a range write a few microseconds. The formats after them, in order.
        pokes = {}
        for s in steps:
            if s[0] == "p":
                pokes[(s[1], s[2])] = s[3]
        if pokes:
            self.write_texts(pokes)
            # A watched cell written here reads as written from now on, in the program as here:
            # what a look finds there after it is told when it differs from that. Told by what
            # was last told before it, an order row's S/B that the link emptied and the user typed
            # again before the next look matched the old "B" and was never told: the program kept
            # the row empty and its order never went.
            for (r, c), text in pokes.items():
                if r in self.watched.get(c, ()):
                    self.reported[(r, c)] = text
        for s in steps:
            if s[0] == "s":
                self.selected = (s[1], s[2])
            elif s[0] == "b":
                self.cell(*self.selected).CharWeight = 150.0  # bold
            elif s[0] == "c":
                self.cell(*self.selected).CharColor = s[1]
            elif s[0] == "n":
                self.note(self.selected, s[1])
            elif s[0] == "e":
                self.clear_if(s[1], s[2], s[3])
            elif s[0] == "t":
                self.doc.setTitle(s[1])
            elif s[0] == "a":
                sheets = self.doc.getSheets()
                if sheets.hasByName(s[1]):
                    self.doc.getCurrentController().setActiveSheet(sheets.getByName(s[1]))

    def clear_if(self, row, col, text):
        # An order row's S/B taken: emptied only as the link read it. What the user typed over it
        # meanwhile (another order) stays, and a watched cell is told again at the next look.
        if self.read(row, col) == text:
            self.cell(row, col).setString("")
            if row in self.watched.get(col, ()):
                self.reported[(row, col)] = ""
        else:
            self.reported.pop((row, col), None)

    def note(self, at, text):
        notes = self.sheet.getAnnotations()
        cell = self.cell(*at)
        if text:
            notes.insertNew(cell.getCellAddress(), text)
            return
        if not cell.getAnnotation().getString().startswith(LINK_NOTE):
            return
        for i in range(notes.getCount()):
            p = notes.getByIndex(i).getPosition()
            if (p.Row, p.Column) == (at[0] - 1, at[1] - 1):
                notes.removeByIndex(i)
                break
        cell.CharColor = -1  # the font's own colour again

    def write_texts(self, pokes):
        # Only the write's own cells: a cell outside it may hold what the user typed since this
        # bridge last wrote there (an order row's S/B typed again), and must not be overwritten.
        # Each row's changes go as runs of adjacent cells; runs over the same columns in rows
        # one under the other go as one range (a quote sheet's whole rows in one call).
        runs = []  # (row, first column, texts)
        for (r, c) in sorted(pokes):
            if (r, c - 1) in pokes:
                continue
            run = [pokes[(r, c)]]
            while (r, c + len(run)) in pokes:
                run.append(pokes[(r, c + len(run))])
            runs.append((r, c, run))
        blocks = []  # [top row, first column, rows of texts]
        for r, c, run in runs:
            for b in blocks:
                if b[1] == c and b[0] + len(b[2]) == r and len(b[2][0]) == len(run):
                    b[2].append(run)
                    break
            else:
                blocks.append([r, c, [run]])
        for top, left, rows in blocks:
            if len(rows) == 1 and len(rows[0]) == 1:
                self.cell(top, left).setString(rows[0][0])
            else:
                self.sheet.getCellRangeByPosition(left - 1, top - 1, left + len(rows[0]) - 2,
                                                  top + len(rows) - 2).setDataArray(tuple(tuple(t) for t in rows))

    def watch(self, cells):
        self.watched = {}
        for r, c in cells:
            self.watched.setdefault(c, []).append(r)
        self.reported = {}
        self.scan()

    def scan(self):
        # Each watched column in one call, as far down as its rows go.
        self.scanned = time.monotonic()
        changed = []
        for col, rows in self.watched.items():
            top = min(rows)
            values = self.sheet.getCellRangeByPosition(col - 1, top - 1, col - 1, max(rows) - 1).getDataArray()
            for r in rows:
                v = values[r - top][0]
                text = v if isinstance(v, str) else number_text(v)
                if self.reported.get((r, col)) != text:
                    self.reported[(r, col)] = text
                    changed.append([r, col, text])
        if changed:
            reply({"cells": changed, "seen": self.seen})

    def read(self, row, col):
        # A number is read by its value, not as its format shows it: a volume of 1.6 formatted
        # "0" shows 2, a price shown with a decimal comma reads with a point, and a grouping
        # shown is no part of it. Text (and a formula's text) is read as it stands.
        c = self.cell(row, col)
        kind = c.getType().value
        if kind == "VALUE" or (kind == "FORMULA" and c.getError() == 0 and c.FormulaResultType2 == 1):
            return number_text(c.getValue())
        return c.getString()

    def close(self):
        # Calc the user sees stays open; one nobody can see ends with the bridge, its workbook
        # closed first so that no lock file is left behind, and with it every process it started.
        # An soffice that handed over to another ended at once: that one is not this bridge's.
        if self.office is not None and self.headless and self.office.poll() is None:
            closing = self.doc is not None and not self.lost
            self.lost = self.lost or "closed by the link"  # not told as a loss
            try:
                if closing:
                    self.doc.close(True)
            except Exception:
                pass
            end_calc(self.office, 10)
        if self.guard is not None:
            try:
                self.guard.stdin.write(b"closed")
                self.guard.stdin.close()
            except OSError:
                pass


def requests():
    # The request lines as they come; None each time SCAN_SECONDS pass without one while cells are
    # watched, and once all that came is handled and the last look is that old.
    fd = sys.stdin.fileno()
    pending = b""
    while True:
        while b"\n" not in pending:
            ready, _, _ = select.select([fd], [], [], SCAN_SECONDS if CALC.watched else None)
            if not ready:
                yield None
                continue
            chunk = os.read(fd, 1 << 16)
            if not chunk:
                return
            pending += chunk
        line, pending = pending.split(b"\n", 1)
        yield line
        if b"\n" not in pending and CALC.watched and time.monotonic() - CALC.scanned >= SCAN_SECONDS:
            yield None


# The request being handled, while one waits on Calc: the time it began, None between requests.
BUSY = {"since": None}


def tell_working(calc):
    # Tells the program every WORKING_SECONDS that a request still waits on a Calc that works, so
    # that the program waits on: a busy machine slows Calc, it does not stop it. A Calc that works
    # no more is not spoken for, and the program's wait for it ends.
    progress = Progress(calc.pipe)
    while True:
        time.sleep(WORKING_SECONDS)
        since = BUSY["since"]
        stalled = progress.stalled()
        if since is not None and time.monotonic() - since >= WORKING_SECONDS and not stalled:
            reply({"working": True})


def main():
    global CALC
    calc = CALC = Calc(sys.argv[1:])
    threading.Thread(target=tell_working, args=(calc,), daemon=True).start()
    # Told to end (SIGTERM), the bridge closes what it opened as at the end of its input.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(0))
    try:
        serve(calc)
    finally:
        calc.close()
        # Ended without tearing the interpreter down: the remote bridge's threads still run then,
        # and an exit through the interpreter's teardown now and then crashed after the work was done.
        try:
            sys.stdout.flush()
        except OSError:
            pass
        os._exit(0)


def serve(calc):
    for line in requests():
        if line is None:
            if calc.sheet is not None and not calc.lost:
                try:
                    calc.scan()
                except Exception as e:
                    calc.went_away(str(e))
            continue
        try:
            req = json.loads(line)
        except ValueError:
            continue
        op = req.get("op")
        if op == "quit":
            break
        if uno is None:
            if op == "open":
                reply({"error": "no-uno", "detail": IMPORT_ERROR})
            elif op == "read":
                reply({"id": req.get("id"), "error": "no-uno"})
            continue
        BUSY["since"] = time.monotonic()
        try:
            if op == "open":
                reply(calc.open(req["file"], req.get("sheet", "Sheet1"), bool(req.get("afresh"))))
            elif calc.sheet is None or calc.lost:
                if op == "read":
                    reply({"id": req.get("id"), "error": "lost" if calc.lost else "no-workbook"})
            elif op == "write":
                calc.write(req["steps"])
                calc.seen = req.get("seq", calc.seen)
                reply({"done": calc.seen})
            elif op == "watch":
                calc.watch(req["cells"])
            elif op == "read":
                reply({"id": req["id"], "text": calc.read(req["row"], req["col"])})
        except Exception as e:  # Calc went away: every later call fails at once
            calc.went_away(str(e))
            if op == "read":
                reply({"id": req.get("id"), "error": "lost"})
        finally:
            BUSY["since"] = None


CALC = None


if __name__ == "__main__":
    main()
