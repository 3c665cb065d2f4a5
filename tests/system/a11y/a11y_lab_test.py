#!/usr/bin/env python3
"""The tool as a screen reader and a keyboard-only user meet it: the real program in namespace b
under Xvfb, with a session bus and an accessibility bus of its own (path sockets, which reach into
the namespace), read through AT-SPI and driven by key presses (xdotool); the simulator answers
from namespace a.

Run under the lab script, with a Python that has pyatspi (Debian's python3-pyatspi):
    lab/lab.sh run NAME /usr/bin/python3 a11y_lab_test.py --sim PATH --app PATH screen-reader

Every check runs even after an earlier one failed, so one run lists all that a listener misses.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab"))
from labcheck import Failure, check  # noqa: E402
from lab_test import Simulator, run_scenario  # noqa: E402

TITLE = "Tolvarin Vantriel Discovery"
# Listed in MAC order: edge-3, Rack2-East (asks for a password), Rack2-West.
EDGE = "02-00-5E-00-53-01"
EAST = "02-1A-2B-3C-4D-5E"
APPLIANCES = [
    f"{EDGE} 10.77.0.23 edge-3 443 0 255.255.255.128 10.77.0.1",
    f"{EAST} 10.77.0.21 Rack2-East 27374 1 255.255.255.0 10.77.0.1 secret",
    "02-1A-2B-3C-4D-60 10.77.0.22 Rack2-West 27374 0 255.255.255.0 10.77.0.1",
]
COUNT = re.compile(r"\b\d+ appliances?\b|\b\d+ of \d+ shown\b")
TYPED = "s3Cr"
START_TIMEOUT = 15.0
STEP_TIMEOUT = 10.0
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def wait_for(condition, timeout, what, pump=time.sleep):
    deadline = time.monotonic() + timeout
    while not condition():
        check(time.monotonic() < deadline, f"timed out waiting for {what}")
        pump(0.05)


class Desktop:
    """Xvfb, a session bus and the accessibility bus with its registry, all on path sockets."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.processes = []
        self.env = {}

    def __enter__(self):
        for tool in ("Xvfb", "dbus-daemon", "dbus-send", "xdotool", BUS_LAUNCHER):
            check(shutil.which(tool), f"{tool} is missing: run scripts/install-deps")
        runtime = tempfile.mkdtemp(dir=self.workdir)
        self.env = {"XDG_RUNTIME_DIR": runtime, "DISPLAY": ":" + self.start_x()}
        bus = "unix:path=" + os.path.join(runtime, "session-bus")
        daemon = self.start(["dbus-daemon", "--session", "--nofork", "--print-address",
                             "--address=" + bus], stdout=subprocess.PIPE, text=True)
        check(daemon.stdout.readline().startswith(bus), "the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus
        # The launcher starts the accessibility bus under XDG_RUNTIME_DIR, which the bus's own
        # activation of the registry inherits, and says assistive technology is running.
        self.start([BUS_LAUNCHER, "--launch-immediately", "--a11y=1", "--screen-reader=1"])
        address = self.a11y_address()
        check(address.startswith("unix:path="),
              f"the accessibility bus must be a path socket to reach the namespace: {address}")
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def environment(self):
        return dict(os.environ, **self.env)

    def start(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=self.environment(), **kwargs)
        self.processes.append(process)
        return process

    def start_x(self):
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        check(display.isdigit(), "Xvfb did not start")
        return display

    def ask(self, destination, path, method, *args):
        result = subprocess.run(["dbus-send", "--session", "--print-reply",
                                 "--dest=" + destination, path, method, *args],
                                env=self.environment(), capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else ""

    def a11y_address(self):
        # Asked only once the launcher owns the name: asking earlier would start a second one.
        wait_for(lambda: "true" in self.ask("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                            "org.freedesktop.DBus.NameHasOwner",
                                            "string:org.a11y.Bus"),
                 START_TIMEOUT, "the accessibility bus launcher")
        return "".join(re.findall(r'string "([^"]*)"', self.ask(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")))

    def focus_window(self, title):
        """Gives the keyboard to the window: without a window manager nobody else does."""
        subprocess.run(["xdotool", "search", "--sync", "--name", f"^{re.escape(title)}$",
                        "windowfocus", "--sync"], env=self.environment(), check=True,
                       timeout=STEP_TIMEOUT)

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *keys],
                       env=self.environment(), check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "80", text], env=self.environment(),
                       check=True)


class Reader:
    """What a screen reader hears: the accessible tree and the events, through pyatspi."""

    EVENTS = ["object:property-change:accessible-name",
              "object:property-change:accessible-description", "object:text-changed"]

    def __init__(self):
        import pyatspi  # after the buses are up: it connects when imported
        from gi.repository import Atspi, GLib
        self.pyatspi, self.atspi, self.glib = pyatspi, Atspi, GLib
        self.context = GLib.MainContext.default()
        self.events = []
        pyatspi.Registry.registerEventListener(self.record, *self.EVENTS)

    def record(self, event):
        role = event.source.getRole() if event.source else None
        self.events.append((event.type, role, str(event.any_data or "")))

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while True:
            while self.context.pending():
                self.context.iteration(False)
            if time.monotonic() >= deadline:
                return
            time.sleep(0.02)

    def as_screen_reader(self, read):
        """What `read` returns inside libatspi's own event loop, where it answers from its cache
        as a screen reader's client library does, kept current only by the events."""
        result = []

        def run():
            result.append(read())
            self.atspi.event_quit()
            return False

        self.glib.idle_add(run)
        self.atspi.event_main()
        return result[0]

    def wait_for(self, condition, what, timeout=STEP_TIMEOUT):
        wait_for(condition, timeout, what, pump=self.pump)

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
            if app is not None and app.name == TITLE:
                return app
        return None

    def windows(self, role):
        app = self.application()
        found = [] if app is None else [app.getChildAtIndex(i) for i in range(app.childCount)]
        return [w for w in found if w is not None and w.getRole() == role and self.showing(w)]

    def showing(self, accessible):
        return accessible.getState().contains(self.pyatspi.STATE_SHOWING)

    def one_window(self, role, what):
        found = []

        def shown():
            found[:] = self.windows(role)
            return found

        try:
            self.wait_for(shown, what)
        except Failure:
            desktop = self.pyatspi.Registry.getDesktop(0)
            apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
            raise Failure(f"timed out waiting for {what}; applications: "
                          f"{[(a.name, [w.getRoleName() for w in a]) for a in apps if a]}")
        return found[0]

    def descendants(self, root):
        stack = [root]
        while stack:
            node = stack.pop()
            yield node
            stack.extend(c for c in (node.getChildAtIndex(i) for i in range(node.childCount))
                         if c is not None)

    def find(self, root, role):
        return [node for node in self.descendants(root) if node.getRole() == role]

    def actionable(self, node):
        state = node.getState()
        if not state.contains(self.pyatspi.STATE_SHOWING):
            return False
        try:
            has_action = node.queryAction().nActions > 0
        except NotImplementedError:
            has_action = False
        return has_action or state.contains(self.pyatspi.STATE_FOCUSABLE)

    def unnamed(self, root):
        """Actionable objects a listener cannot tell apart: shown, focusable or with an action,
        and without a name. A cell is named by its text, an empty cell by nothing."""
        cell = self.pyatspi.ROLE_TABLE_CELL
        return [f"{node.getRoleName()} in {root.name!r}" for node in self.descendants(root)
                if node.getRole() != cell and self.actionable(node) and not node.name.strip()]

    def spoken_count(self, window):
        """The appliance count as names and descriptions say it."""
        for node in self.descendants(window):
            for text in (node.name, node.description):
                match = COUNT.search(text or "")
                if match:
                    return match.group(0)
        return None

    def values_since(self, start, kinds, role=None):
        return [value for kind, source_role, value in self.events[start:]
                if kind.startswith(kinds) and (role is None or source_role == role)]


class Findings:
    """Failures collected, so that one run reports every check."""

    def __init__(self):
        self.failures = []

    def check(self, step):
        try:
            step()
        except Failure as failure:
            self.failures.append(str(failure))


def app_environment(workdir, desktop):
    runtime = tempfile.mkdtemp(dir=workdir)
    config = tempfile.mkdtemp(dir=workdir)
    # Power Off and Factory Defaults shown: every action in the tree.
    os.makedirs(os.path.join(config, "Quorradine"))
    with open(os.path.join(config, "Quorradine", "TolvarinProxyServer.ini"), "w") as ini:
        ini.write("[General]\nPowerOff=1\n")
    env = dict(desktop.environment(), QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_DIRS=config)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)  # the bus's own state turns it on
    return env


def scenario_screen_reader(lab, app):
    findings = Findings()
    with Desktop(lab.workdir) as desktop, \
            Simulator(lab, *[arg for a in APPLIANCES for arg in ("--appliance", a)]):
        os.environ.update(desktop.env)
        reader = Reader()
        program = subprocess.Popen(lab.command("b", app), env=app_environment(lab.workdir,
                                                                                 desktop))
        try:
            run_checks(reader, desktop, findings)
        finally:
            program.send_signal(signal.SIGTERM)
            program.wait(timeout=10)
        findings.check(lambda: check(program.returncode == 0,
                                     f"exit status after SIGTERM: {program.returncode}"))
    check(not findings.failures, "\n  ".join(["what a screen reader misses:"] + findings.failures))


def run_checks(reader, desktop, findings):
    frame = reader.one_window(reader.pyatspi.ROLE_FRAME, "the main window on the a11y bus")
    desktop.focus_window(TITLE)
    tables = [node for node in reader.descendants(frame) if node.getRole() in (
        reader.pyatspi.ROLE_TREE, reader.pyatspi.ROLE_TREE_TABLE, reader.pyatspi.ROLE_TABLE)]
    check(tables, "no table in the main window")
    table = tables[0]

    def heard(start):
        """The counts said since `start`, a repetition (label and table alike) said once."""
        said = [m.group(0) for m in map(COUNT.search,
                                        reader.values_since(start, "object:property-change"))
                if m]
        return [text for i, text in enumerate(said) if i == 0 or said[i - 1] != text]

    def count_heard(keys, expected, what):
        start = len(reader.events)
        desktop.keys(*keys)
        try:
            reader.wait_for(lambda: heard(start)[-1:] == [expected[-1]], what)
        except Failure:
            raise Failure(f"{what}: no name or description change says {expected[-1]!r} "
                          f"(heard {heard(start)!r})")
        check(heard(start)[:len(expected)] == expected, f"{what}: heard {heard(start)!r}")
        check(reader.spoken_count(frame) == expected[-1],
              f"{what}: the window says {reader.spoken_count(frame)!r}")

    findings.check(lambda: reader.wait_for(
        lambda: reader.spoken_count(frame) == "3 appliances",
        "the count of three appliances in a name or description of the main window"))
    findings.check(lambda: check(not reader.unnamed(frame),
                                 f"unnamed: {reader.unnamed(frame)}"))
    # A Rescan is heard emptying the list, then the count of those that answered.
    findings.check(lambda: count_heard(["F5"], ["0 appliances", "3 appliances"],
                                       "the count after a Rescan"))
    findings.check(lambda: count_heard(["ctrl+f", "w"], ["1 of 3 shown"],
                                       "the count after a filter keystroke"))
    findings.check(lambda: check(not reader.unnamed(frame),
                                 f"unnamed, filtering: {reader.unnamed(frame)}"))
    desktop.keys("Escape")

    # The Configure dialog, opened for the first row and then for the second.
    table.queryComponent().grabFocus()
    desktop.keys("Home", "F2")
    dialog = reader.one_window(reader.pyatspi.ROLE_DIALOG, "the Configure dialog")
    first_name = reader.as_screen_reader(lambda: dialog.name)
    findings.check(lambda: check(EDGE in first_name, f"first Configure is {first_name!r}"))
    findings.check(lambda: check(not reader.unnamed(dialog), f"unnamed: {reader.unnamed(dialog)}"))
    desktop.keys("alt+c")
    reader.wait_for(lambda: not reader.windows(reader.pyatspi.ROLE_DIALOG), "Configure to close")
    desktop.focus_window(TITLE)
    table.queryComponent().grabFocus()
    desktop.keys("Down", "F2")
    dialog = reader.one_window(reader.pyatspi.ROLE_DIALOG, "the second Configure dialog")
    second_name = reader.as_screen_reader(lambda: dialog.name)
    findings.check(lambda: check(EAST in second_name,
                                 f"Configure for {EAST} is named {second_name!r}"))
    desktop.keys("alt+c")
    reader.wait_for(lambda: not reader.windows(reader.pyatspi.ROLE_DIALOG), "Configure to close")

    # Reboot from the context menu (the fourth entry), confirmed: the appliance asks for its
    # password.
    desktop.focus_window(TITLE)
    table.queryComponent().grabFocus()
    desktop.keys("Menu", "Down", "Down", "Down", "Down", "Return")
    reader.one_window(reader.pyatspi.ROLE_ALERT, "the Reboot confirmation")
    desktop.keys("Return")
    prompt = reader.one_window(reader.pyatspi.ROLE_DIALOG, "the password prompt")
    fields = reader.find(prompt, reader.pyatspi.ROLE_PASSWORD_TEXT)
    check(fields, "no password field in the prompt")
    field = fields[0]
    findings.check(lambda: check(EAST in field.name + " " + field.description,
                                 f"password field: name {field.name!r}, description "
                                 f"{field.description!r}"))
    findings.check(lambda: check(not reader.unnamed(prompt), f"unnamed: {reader.unnamed(prompt)}"))

    start = len(reader.events)
    desktop.type(TYPED)
    reader.pump(1.0)
    desktop.keys("Escape")  # the prompt closes as Cancel and empties the field
    reader.wait_for(lambda: not reader.windows(reader.pyatspi.ROLE_DIALOG), "the prompt to close")
    reader.pump(1.0)
    typed = reader.values_since(start, "object:text-changed", reader.pyatspi.ROLE_PASSWORD_TEXT)

    def nothing_leaked():
        check(typed, "no text-changed event from the password field: typing was not seen")
        leaked = [value for value in typed if any(c in value for c in TYPED)]
        check(not leaked, f"the password field's text-changed events carry typed text: {leaked}")

    findings.check(nothing_leaked)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("scenario", choices=["screen-reader"])
    args = parser.parse_args()
    return run_scenario(args.scenario, args.sim, args.app,
                        lambda lab: scenario_screen_reader(lab, args.app))


if __name__ == "__main__":
    sys.exit(main())
