#!/usr/bin/env python3
"""The Windows program under wine in the lab: the simulator in namespace a, the program and
wine's server in namespace b, on a private Xvfb display; the window is read back by win-probe.

Run under the lab script, which exports LAB and LAB_NAME, with WINEPREFIX set to a prefix made
by 'wineboot --init':
    lab/lab.sh run NAME win_lab_test.py --sim PATH --app PATH.exe --probe PATH.exe
"""

import argparse
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab"))
from labcheck import check, check_equal  # noqa: E402
from lab_test import Simulator, fields_of, message, run_scenario  # noqa: E402
from token_digest import token_field  # noqa: E402

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
TITLE = "Tolvarin Vantriel Discovery"
TIMEOUT = 30.0  # a cold wine start takes several seconds
# Listed in the order the simulator answers, which is not MAC order.
APPLIANCES = [
    "02-1a-2b-3c-4d-5f 10.77.0.22 Web\\x20Tier 8443 0 255.255.0.0 -",
    "02-1A-2B-3C-4D-5E 10.77.0.21 Rack2-East 27374 1 255.255.255.0 10.77.0.1",
    "02-00-5E-00-53-01 10.77.0.23 Caf\\xe9-3 443 1 255.255.255.128 10.77.0.1",
]
# MAC order, the byte 0xE9 shown as U+00E9 (Latin-1), each row naming the card it came in on.
CARD = "lab-b (10.77.0.2)"
ROWS = [
    ["02-00-5E-00-53-01", "443", "10.77.0.23", "255.255.255.128", "10.77.0.1", "Caf\u00e9-3",
     "Yes", CARD],
    ["02-1A-2B-3C-4D-5E", "27374", "10.77.0.21", "255.255.255.0", "10.77.0.1", "Rack2-East", "Yes",
     CARD],
    ["02-1a-2b-3c-4d-5f", "8443", "10.77.0.22", "255.255.0.0", "", "Web Tier", "No", CARD],
]
COLUMNS = ["MAC Address", "Config Port", "IP Address", "Net Mask", "Gateway", "ServerRef",
           "Secure Config", "Interface"]


def wait_for(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while True:
        value = condition()
        if value:
            return value
        check(time.monotonic() < deadline, f"timed out waiting for {what}")
        time.sleep(0.1)


class Wine:
    """Wine's server inside namespace b, on a display of its own."""

    def __init__(self, lab, probe):
        self.lab, self.probe = lab, probe
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen",
                                      "0", "1024x768x24"], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        display = self.xvfb.stdout.readline().decode().strip()
        check(display.isdigit(), "Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + display, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        subprocess.run(lab.command("b", WINESERVER, "-p"), env=self.env, check=True)
        # The first program started brings up wine's services, which inherit its output: started
        # here, they hold no pipe that a probe's output is read from.
        subprocess.run(lab.command("b", WINE, "wineboot"), env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        subprocess.run(self.lab.command("b", WINESERVER, "-k"), env=self.env)
        subprocess.run(self.lab.command("b", WINESERVER, "-w"), env=self.env)
        self.xvfb.terminate()
        self.xvfb.wait(timeout=5)

    def start(self, exe):
        return subprocess.Popen(self.lab.command("b", WINE, exe), env=self.env)

    def probe_run(self, *argv):
        result = subprocess.run(self.lab.command("b", WINE, self.probe, *argv), env=self.env,
                                capture_output=True, timeout=TIMEOUT)
        return result.returncode, result.stdout.decode()

    def state(self):
        status, output = self.probe_run("state", TITLE)
        check_equal(status, 0, "win-probe exit status")
        return json.loads(output)

    def focus(self):
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE, "windowfocus",
                        "--sync"], env=self.env, check=True, capture_output=True, timeout=TIMEOUT)

    def keys(self, *keys):
        """Keys as from the keyboard, to the window that has the focus: the program's, or the
        menu or dialog it opened."""
        subprocess.run(["xdotool", "key", "--delay", "50", *keys], env=self.env, check=True,
                       timeout=TIMEOUT)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "50", text], env=self.env, check=True,
                       timeout=TIMEOUT)

    def dialog(self, title):
        """The texts of the dialog with this title, once it is up."""
        return wait_for(lambda: next((d["texts"] for d in self.state().get("dialogs", [])
                                      if d["title"] == title), None), f"the dialog {title!r}")

    def menu(self, opening, *choice):
        """Opens a menu with the keys `opening`, then picks an item with the keys `choice`."""
        self.keys(*opening)
        wait_for(lambda: self.state()["menuOpen"], "the menu to open")
        self.keys(*choice)

    def no_dialog(self):
        wait_for(lambda: self.state()["dialogs"] == [], "the dialogs to close")

    def registry(self, *argv):
        subprocess.run(self.lab.command("b", WINE, "reg", *argv, "/f"), env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT)


POWER_OFF_KEY = r"HKLM\SOFTWARE\Quorradine\TolvarinProxyServer"
# Toolbar buttons before a row is selected: Rescan, Configure, Connect, Reboot, Power Off, the
# separator, Factory Defaults.
TOOLBAR_WITHOUT_OPTION = ["enabled", "disabled", "disabled", "disabled", "hidden", "separator",
                          "hidden"]
TOOLBAR_WITH_OPTION = ["enabled", "disabled", "disabled", "disabled", "disabled", "separator",
                       "disabled"]
# Up from the Actions menu's first item: Exit, Export, then Power Off with the option, else Reboot.
# Up in the context menu: Copy MAC Address, Copy IP Address, then the same.
ACTIONS_MENU = ["alt", "Down"]
CONTEXT_MENU = ["shift+F10"]
UP3 = ["Up", "Up", "Up", "Return"]
PROTECTED = "02-1A-2B-3C-4D-5E 10.77.0.21 Rack2-East 27374 1 255.255.255.0 10.77.0.1 s3cret"
OPEN = "02-1a-2b-3c-4d-5f 10.77.0.22 Web\\x20Tier 8443 0 255.255.0.0 -"


def scenario_startup(lab, probe):
    argv = [arg for line in APPLIANCES for arg in ("--appliance", line)]
    with Simulator(lab, *argv) as sim, Wine(lab, probe) as wine:
        first = wine.start(lab.client)
        try:
            wait_for(lambda: sim.from_client() == [b"DISCOVER REQUEST%%%"], "the start-up request")
            state = wait_for(lambda: (lambda s: s.get("rows") == ROWS and s)(wine.state()),
                             "the three rows in MAC order")
            check_equal(state["title"], TITLE, "window title")
            check_equal(state["columns"], COLUMNS, "column titles")
            check_equal(state["status"], ["Copyright (C) 2026 Quorradine", "3 appliances"],
                        "status bar")

            # The About box, from the Help menu: a bitmap in a picture control at the top-left
            # corner, 486 x 145 at 96 dpi, under the texts.
            wine.focus()
            wine.menu(["alt", "Right", "Right", "Down"], "Return")
            about = wait_for(lambda: next((d for d in wine.state()["dialogs"]
                                           if d["title"] == "About"), None), "the About box")
            check_equal(about["pictures"], ["0 0 486 145"], "the About box's picture")
            wine.keys("Return")
            wine.no_dialog()

            # A second start brings the minimised first window forward and ends.
            check_equal(wine.probe_run("minimize", TITLE)[0], 0, "minimising the window")
            wait_for(lambda: wine.state()["iconic"], "the window to be minimised")
            second = subprocess.run(lab.command("b", WINE, lab.client), env=wine.env,
                                    timeout=TIMEOUT)
            check_equal(second.returncode, 0, "exit status of the second start")
            wait_for(lambda: not wine.state()["iconic"], "the first window to be restored")
            check(wine.state()["foreground"], "the first window is not in front")
            check(first.poll() is None, "the first instance ended")
            check_equal(sim.from_client(), [b"DISCOVER REQUEST%%%"],
                        "requests after the second start (it must not broadcast)")

            check_equal(wine.probe_run("close", TITLE)[0], 0, "closing the window")
            check_equal(first.wait(timeout=TIMEOUT), 0, "exit status after closing")
        finally:
            if first.poll() is None:
                first.kill()


def start_with_rows(wine, lab, count):
    app = wine.start(lab.client)
    wait_for(lambda: len(wine.state().get("rows", [])) == count, f"{count} rows")
    wine.focus()
    return app


def close(wine, app):
    check_equal(wine.probe_run("close", TITLE)[0], 0, "closing the window")
    check_equal(app.wait(timeout=TIMEOUT), 0, "exit status after closing")


def scenario_operations(lab, probe):
    """Without the option: Reboot from the Actions menu with its confirmation and exact bytes;
    Configure on a password-protected appliance, the prompt naming it and the token resend that
    the simulator accepts; Configure with no appliance answering, and the warning after the
    wait."""
    with Simulator(lab, "--challenge-seed", "4711", "--appliance", PROTECTED, "--appliance",
                   OPEN) as sim, Wine(lab, probe) as wine:
        app = start_with_rows(wine, lab, 2)
        try:
            check_equal(wine.state()["toolbar"], TOOLBAR_WITHOUT_OPTION,
                        "toolbar without the option")
            wine.keys("End")  # the open appliance, last in MAC order
            wait_for(lambda: wine.state()["toolbar"][3] == "enabled", "Reboot to be enabled")

            wine.menu(ACTIONS_MENU, *UP3)
            check_equal(wine.dialog(TITLE)[1:], [
                "OK", "Cancel",
                "This will reboot Tolvarin QBX 02-1a-2b-3c-4d-5f [Web Tier]\r\n"
                "leading to a break in service of a minute or two on that device"],
                "Reboot's confirmation (the Actions menu holds no Power Off)")
            wine.keys("Return")
            wait_for(lambda: len(sim.from_client()) == 2, "the reboot request")
            check_equal(sim.from_client()[1], b"REBOOT REQUEST%%%02-1a-2b-3c-4d-5f%%%",
                        "Reboot's bytes")
            wine.no_dialog()

            wine.keys("Home", "F2")
            fields = wine.dialog("Configure - 02-1A-2B-3C-4D-5E [Rack2-East]")
            check(all(text in fields for text in ["02-1A-2B-3C-4D-5E", "10.77.0.21",
                                                    "255.255.255.0", "27374", "10.77.0.1",
                                                    "Rack2-East", "&Apply", "&Cancel"]),
                  f"the Configure dialog's fields: {fields}")
            wine.type("10.77.0.31")  # over the IP address, which holds the focus selected
            wine.keys("Return")
            prompt = wine.dialog("Tolvarin QBX Access")
            check_equal(prompt[0], "Please enter the admin password for:\r\n"
                        "  02-1A-2B-3C-4D-5E    [Rack2-East]", "the prompt naming the appliance")
            check_equal(wine.state()["status"][0], "Waiting for response ...",
                        "status bar during the wait")
            wine.type("s3cret")
            wine.keys("Return")
            wait_for(lambda: any(row[2] == "10.77.0.31" for row in wine.state()["rows"]),
                     "the configured address in the list")

            requests, replies = sim.from_client()[2:], sim.sent()
            auth_fail = next(r for r in replies if r.startswith(b"DISCOVER AUTH FAIL"))
            challenge = fields_of(auth_fail)[1]
            check_equal(len(requests), 2, "configure requests")
            first = re.fullmatch(re.escape(message(
                b"CONFIGURE REQUEST", b"02-1A-2B-3C-4D-5E", b"10.77.0.31", b"Rack2-East",
                b"27374", b"255.255.255.0", b"10.77.0.1")) + rb"(0[0-9A-F]{7})%%%", requests[0])
            check(first, f"the first configure request: {requests[0]!r}")
            check_equal(requests[1], message(
                b"CONFIGURE REQUEST", b"02-1A-2B-3C-4D-5E", token_field(challenge, b"s3cret"),
                b"10.77.0.31", b"Rack2-East", b"27374", b"255.255.255.0", b"10.77.0.1",
                first.group(1)), "the resend with the token")
            check(any(r.startswith(b"DISCOVER ACCEPT%%%02-1A-2B-3C-4D-5E%%%") for r in replies),
                  "the simulator did not accept the token")
            wait_for(lambda: wine.state()["status"][0] == "", "the status bar after the wait")

            # With no appliance left to answer, the wait ends after its 10 s with a warning.
            sim.process.terminate()
            sim.process.wait(timeout=TIMEOUT)
            wine.keys("End", "F2")
            wine.dialog("Configure - 02-1a-2b-3c-4d-5f [Web Tier]")
            wine.keys("Return")
            sent = time.monotonic()
            warning = wine.dialog(TITLE)
            waited = time.monotonic() - sent
            check("No response received from appliance" in warning,
                  f"the warning after no response: {warning}")
            check(9.5 <= waited, f"the warning came {waited:.1f} s after the request")
            wine.keys("Return")
            wine.no_dialog()
            check_equal(wine.state()["status"][0], "", "the status bar after no response")
            close(wine, app)
        finally:
            if app.poll() is None:
                app.kill()


def scenario_power_off_option(lab, probe):
    """With the registry value: Power Off and Factory Defaults on the toolbar, in the context
    menu and in the Actions menu."""
    with Simulator(lab, "--appliance", OPEN) as sim, Wine(lab, probe) as wine:
        wine.registry("add", POWER_OFF_KEY, "/v", "PowerOff", "/t", "REG_DWORD", "/d", "1")
        app = start_with_rows(wine, lab, 1)
        try:
            check_equal(wine.state()["toolbar"], TOOLBAR_WITH_OPTION, "toolbar with the option")
            wine.keys("Home")
            wine.menu(CONTEXT_MENU, *UP3)
            check_equal(wine.dialog(TITLE)[3],
                        "This will power off Tolvarin QBX 02-1a-2b-3c-4d-5f [Web Tier]\r\n"
                        "leading to a long-term break in service on that device",
                        "Power Off's confirmation from the context menu")
            wine.keys("Escape")
            wine.no_dialog()
            wine.menu(ACTIONS_MENU, "Up", *UP3)
            check_equal(wine.dialog("Warning")[:3], [
                "Warning, By setting factory defaults you acknowledge that all logs and settings "
                "will be removed.", "Keep Vareduraz IP and Routing", "Reset to Factory Defaults"],
                "the Factory Defaults dialog from the Actions menu")
            wine.keys("Escape")
            wine.no_dialog()
            check_equal(sim.from_client(), [b"DISCOVER REQUEST%%%"], "requests after Cancel")
            close(wine, app)
        finally:
            if app.poll() is None:
                app.kill()
            wine.registry("delete", POWER_OFF_KEY, "/v", "PowerOff")


def scenario_port_held(lab, probe):
    """Another program holds the port: the error box says so, and the window still opens."""
    holder = subprocess.Popen(lab.command("b", sys.executable, "-c", HOLD_PORT),
                              stdout=subprocess.PIPE)
    try:
        check_equal(holder.stdout.readline(), b"held\n", "the port holder")
        with Wine(lab, probe) as wine:
            app = wine.start(lab.client)
            try:
                check_equal(wine.dialog(TITLE)[1:], [
                    "OK", "Could not bind socket. Address and port are already in use."],
                    "the error box with the port held")
                wine.focus()
                wine.keys("Return")
                wait_for(lambda: wine.state()["status"] == [
                    "Port 27374 is held by another program: replies cannot be received",
                    "0 appliances"], "the status bar with the port held")
                close(wine, app)
            finally:
                if app.poll() is None:
                    app.kill()
    finally:
        holder.kill()
        holder.wait()


HOLD_PORT = """
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 27374))
print("held", flush=True)
time.sleep(600)
"""


def lab_arguments(description):
    """The simulator, the Windows program and win-probe, as every Windows lab test takes them."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--sim", required=True, help="appliance-sim of the Linux build")
    parser.add_argument("--app", required=True, help="the Windows program")
    parser.add_argument("--probe", required=True, help="win-probe.exe")
    return parser.parse_args()


def main():
    args = lab_arguments(__doc__)
    status = 0
    for name, scenario in [("windows-startup", scenario_startup),
                           ("windows-operations", scenario_operations),
                           ("windows-power-off-option", scenario_power_off_option),
                           ("windows-port-held", scenario_port_held)]:
        status |= run_scenario(name, args.sim, args.app,
                               lambda lab, scenario=scenario: scenario(lab, args.probe),
                               prefix="win-lab-test-")
    return status


if __name__ == "__main__":
    sys.exit(main())
