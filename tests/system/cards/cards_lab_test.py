#!/usr/bin/env python3
"""Discovery on two cards, in a lab of three private network namespaces: the tool's with two
cards (t1 and t2), each joined by a veth pair to its own appliance namespace running the
simulator. Only t1 has the 255.255.255.255 route, as on a real machine with two cards.

    cards_lab_test.py --sim PATH --app PATH NAME     (as root; NAME makes the namespaces unique)
"""

import argparse
import csv
import io
import itertools
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab"))
from labcheck import Failure, check, check_equal, read_log  # noqa: E402

WIRED = "02-00-5E-00-53-0A 10.78.1.20 behind-t1 27374 0 255.255.255.0 10.78.1.1"
WIRELESS = "02-00-5E-00-53-0B 10.78.2.20 behind-t2 27374 0 255.255.255.0 10.78.2.1"
# One MAC behind both cards, and another MAC claiming its address.
TWICE = "02-00-5E-00-53-0C 10.78.1.30 twice 27374 0 255.255.255.0 10.78.1.1"
CLAIMER = "02-00-5E-00-53-0D 10.78.1.30 claimer 27374 0 255.255.255.0 10.78.2.1"
READY_TIMEOUT = 5.0


def ip(*argv):
    subprocess.run(["ip", *argv], check=True)


class Lab:
    """Namespaces NAME-t (cards t1 10.78.1.1, t2 10.78.2.1), NAME-a (a0 10.78.1.2) and NAME-b
    (b0 10.78.2.2); removed on exit, whatever happened."""

    def __init__(self, name, sim, app, workdir):
        self.ns = {side: f"{name}-{side}" for side in "tab"}
        self.sim, self.app, self.workdir = sim, app, workdir

    def __enter__(self):
        try:
            for ns in self.ns.values():
                ip("netns", "add", ns)
            t = self.ns["t"]
            for card, side, peer, subnet in (("t1", "a", "a0", 1), ("t2", "b", "b0", 2)):
                ip("-n", t, "link", "add", card, "type", "veth", "peer", "name", peer,
                   "netns", self.ns[side])
                ip("-n", t, "addr", "add", f"10.78.{subnet}.1/24", "dev", card)
                ip("-n", self.ns[side], "addr", "add", f"10.78.{subnet}.2/24", "dev", peer)
                ip("-n", t, "link", "set", card, "up")
                ip("-n", self.ns[side], "link", "set", peer, "up")
                ip("-n", self.ns[side], "link", "set", "lo", "up")
                # The simulators answer by broadcast.
                ip("-n", self.ns[side], "route", "add", "255.255.255.255/32", "dev", peer)
            ip("-n", t, "link", "set", "lo", "up")
            ip("-n", t, "route", "add", "255.255.255.255/32", "dev", "t1")
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        for ns in self.ns.values():
            for pid in subprocess.run(["ip", "netns", "pids", ns], capture_output=True,
                                      text=True).stdout.split():
                subprocess.run(["kill", "-KILL", pid])
            subprocess.run(["ip", "netns", "del", ns], stderr=subprocess.DEVNULL)

    def command(self, side, *argv):
        return ["ip", "netns", "exec", self.ns[side], *argv]

    def run_window(self, test):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=self.workdir,
                   XDG_RUNTIME_DIR=self.workdir)
        program = os.environ["CARDS_APP_TESTS"]
        result = subprocess.run(
            self.command("t", program, f"--gtest_filter=CardsInLabTest.{test}"), env=env,
            timeout=120, capture_output=True, text=True)
        sys.stdout.write(result.stdout)
        check_equal(result.returncode, 0, f"exit status of the in-process window test {test}")
        # A name that matches no test would pass by running nothing.
        check("[  PASSED  ] 1 test." in result.stdout, f"{test} ran")

    def discover(self, *options):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        result = subprocess.run(
            self.command("t", self.app, "--discover", "--format", "csv", "--timeout", "1",
                         *options), capture_output=True, text=True, timeout=30, env=env)
        rows = list(csv.DictReader(io.StringIO(result.stdout)))
        return result.returncode, {r["MAC Address"]: r["Interface"] for r in rows}, result.stderr


class Simulator:
    started = itertools.count()

    def __init__(self, lab, side, specs, tool_address):
        self.tool_address = tool_address
        self.log_path = os.path.join(lab.workdir, f"sim-{side}-{next(Simulator.started)}.log")
        appliances = [argument for spec in specs for argument in ("--appliance", spec)]
        self.process = subprocess.Popen(
            lab.command(side, lab.sim, "--log", self.log_path, *appliances))

    def __enter__(self):
        deadline = time.monotonic() + READY_TIMEOUT
        while not any(r["dir"] == "ready" for r in read_log(self.log_path)):
            check(self.process.poll() is None and time.monotonic() < deadline,
                  "simulator did not get ready")
            time.sleep(0.02)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(timeout=5)

    def requests(self):
        """What reached this appliance from the tool, oldest first."""
        return [r["text"] for r in read_log(self.log_path)
                if r["dir"] == "recv" and r["peer"].startswith(self.tool_address + ":")]


def run(lab):
    with Simulator(lab, "a", [WIRED], "10.78.1.1") as wired, \
            Simulator(lab, "b", [WIRELESS], "10.78.2.1") as wireless:
        status, listed, _ = lab.discover()
        check_equal(status, 0, "exit status")
        check_equal(listed, {"02-00-5E-00-53-0A": "t1 (10.78.1.1)",
                             "02-00-5E-00-53-0B": "t2 (10.78.2.1)"},
                    "appliances behind both cards, with the card each answered on")

        before = len(wired.requests())
        status, listed, _ = lab.discover("--interface", "t2")
        check_equal(listed, {"02-00-5E-00-53-0B": "t2 (10.78.2.1)"}, "only the chosen card")
        check_equal(len(wired.requests()), before, "requests behind the card left out")

        status, listed, error = lab.discover("--interface", "eth9")
        check_equal(status, 2, "exit status for an unknown card")
        check("--interface 'eth9' is no network card that can broadcast (those are: " in error,
              f"message for an unknown card: {error!r}")

        ip("-n", lab.ns["t"], "link", "set", "t2", "down")
        status, listed, _ = lab.discover()
        check_equal((status, listed), (0, {"02-00-5E-00-53-0A": "t1 (10.78.1.1)"}),
                    "with t2 down, t1 still works")
        check_equal(wireless.requests(), ["DISCOVER REQUEST%%%"] * 2,
                    "requests behind t2: one per discovery that used it")
        ip("-n", lab.ns["t"], "link", "set", "t2", "up")

        # The window: commands by the appliance's card; with both cards excluded no discovery,
        # then t2 alone.
        wired_before, wireless_before = len(wired.requests()), len(wireless.requests())
        lab.run_window("CommandsLeaveByTheAppliancesCardAndExcludedCardsGetNoDiscovery")
        wired_new = [t.split("%%%")[0] for t in wired.requests()[wired_before:]]
        wireless_new = [t.split("%%%")[0] for t in wireless.requests()[wireless_before:]]
        check_equal(wired_new, ["DISCOVER REQUEST", "REBOOT REQUEST"], "requests behind t1")
        check_equal(wireless_new, ["DISCOVER REQUEST", "CONFIGURE REQUEST", "DISCOVER REQUEST"],
                    "requests behind t2")

    with Simulator(lab, "a", [TWICE], "10.78.1.1"), \
            Simulator(lab, "b", [TWICE, CLAIMER], "10.78.2.1"):
        lab.run_window("AMacOnBothCardsAndAnAddressClaimedTwiceAreMarked")
    lab.run_window("WhenNothingAnswersTheStatusNamesTheCardsTried")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("name")
    args = parser.parse_args()
    check(os.geteuid() == 0, "must run as root: the lab creates network namespaces")
    with tempfile.TemporaryDirectory() as workdir:
        try:
            with Lab(args.name, args.sim, args.app, workdir) as lab:
                run(lab)
        except Failure as failure:
            print(f"FAIL: {failure}", file=sys.stderr)
            return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
