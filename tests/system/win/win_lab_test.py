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
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab"))
from labcheck import check, check_equal  # noqa: E402
from lab_test import Simulator, run_scenario  # noqa: E402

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


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--sim", required=True, help="appliance-sim of the Linux build")
    parser.add_argument("--app", required=True, help="the Windows program")
    parser.add_argument("--probe", required=True, help="win-probe.exe")
    args = parser.parse_args()
    return run_scenario("windows-startup", args.sim, args.app,
                        lambda lab: scenario_startup(lab, args.probe), prefix="win-lab-test-")


if __name__ == "__main__":
    sys.exit(main())
