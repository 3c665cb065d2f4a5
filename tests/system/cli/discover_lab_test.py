#!/usr/bin/env python3
"""System tests of vantriel-discovery --discover in the lab: the simulator in namespace a, the
program in namespace b, real broadcast between them.

Run under the lab script, which exports LAB and LAB_NAME:
    lab/lab.sh run NAME discover_lab_test.py --sim PATH --app PATH SCENARIO

With --wine DIR the program is the Windows console program, run by DIR/wine64 (WINEPREFIX from
the environment) with wine's server started in namespace b, so that it has that namespace's
network.
"""

import argparse
import contextlib
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab"))
from labcheck import check, check_equal  # noqa: E402
from lab_test import Simulator, run_scenario  # noqa: E402

# Out of MAC order on purpose; the second one's server reference holds an escape sequence, a
# quote, a comma, a backslash and a Latin-1 letter.
APPLIANCES = [
    "02-1A-2B-3C-4D-5E 10.77.0.21 Rack2-East 27374 1 255.255.255.0 10.77.0.1",
    "02-00-5E-00-53-01 10.77.0.23 e\\x1b[31m\\x22x\\x22,\\\\caf\\xe9 443 0 255.255.255.128 10.77.0.1",
]
HEADER = ["MAC Address", "Config Port", "IP Address", "Net Mask", "Gateway", "ServerRef",
          "Secure Config", "Interface"]
# Both answer on the tool's one card.
ROWS = [
    ["02-00-5E-00-53-01", "443", "10.77.0.23", "255.255.255.128", "10.77.0.1",
     "e\x1b[31m\"x\",\\caf\xe9", "No", "lab-b (10.77.0.2)"],
    ["02-1A-2B-3C-4D-5E", "27374", "10.77.0.21", "255.255.255.0", "10.77.0.1", "Rack2-East",
     "Yes", "lab-b (10.77.0.2)"],
]
TABLE = (
    "MAC Address        Config Port  IP Address  Net Mask         Gateway    ServerRef"
    "            Secure Config  Interface\n"
    "02-00-5E-00-53-01  443          10.77.0.23  255.255.255.128  10.77.0.1  "
    "e\\x1b[31m\"x\",\\\\caf\u00e9  No             lab-b (10.77.0.2)\n"
    "02-1A-2B-3C-4D-5E  27374        10.77.0.21  255.255.255.0    10.77.0.1  Rack2-East"
    "           Yes            lab-b (10.77.0.2)\n")


# The wine program that runs the client, when it is the Windows one.
wine = None


def csv_field(text):
    return '"' + text.replace('"', '""') + '"' if any(c in text for c in ',"\r\n') else text


def discover(lab, *options, timeout=0.5):
    started = time.monotonic()
    client = [wine, lab.client] if wine else [lab.client]
    result = subprocess.run(
        lab.command("b", *client, "--discover", "--timeout", str(timeout), *options),
        capture_output=True, timeout=timeout + 30,
        env=dict(os.environ, QT_QPA_PLATFORM="", DISPLAY="", WAYLAND_DISPLAY=""))
    return result, time.monotonic() - started


def scenario_formats(lab):
    with Simulator(lab, *[a for spec in APPLIANCES for a in ("--appliance", spec)]):
        table, _ = discover(lab)
        check_equal(table.returncode, 0, "exit status, table")
        check_equal(table.stdout.decode("utf-8"), TABLE, "table")
        check_equal(table.stderr, b"", "standard error, table")

        csv, _ = discover(lab, "--format", "csv")
        check_equal(csv.returncode, 0, "exit status, csv")
        expected = "".join(",".join(csv_field(f) for f in row) + "\r\n"
                           for row in [HEADER] + ROWS)
        check_equal(csv.stdout.decode("utf-8"), expected, "csv")

        listed, _ = discover(lab, "--format", "json")
        check_equal(listed.returncode, 0, "exit status, json")
        check_equal(json.loads(listed.stdout.decode("utf-8")),
                    [dict(zip(HEADER, row)) for row in ROWS], "json")


def scenario_none(lab):
    for form in ("table", "csv", "json"):
        result, elapsed = discover(lab, "--format", form, timeout=0.3)
        check_equal(result.returncode, 1, f"exit status with no appliance, {form}")
        check(0.3 <= elapsed < 10, f"took {elapsed:.2f} s for a 0.3 s time-out")
    check_equal(result.stdout, b"[]\n", "json of no appliance")


def scenario_burst(lab):
    count = 5000
    with Simulator(lab, "--burst", str(count)):
        result, elapsed = discover(lab, "--format", "csv", timeout=5)
    check_equal(result.returncode, 0, "exit status")
    lines = result.stdout.decode("utf-8").splitlines()
    macs = [line.split(",")[0] for line in lines[1:]]
    check_equal(len(set(macs)), count, "appliances listed")
    check_equal(macs, sorted(macs), "MAC order")
    print(f"burst of {count} appliances: all listed; run took {elapsed:.2f} s with a 5 s time-out")


def scenario_held(lab):
    # The holder names itself with an escape sequence, which must reach the terminal escaped.
    holder = subprocess.Popen(lab.command("b", sys.executable, "-c", (
        "import os, socket, time; open('/proc/self/comm', 'w').write('hold\\x1b[2Jer'); "
        "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); "
        "s.bind(('0.0.0.0', 27374)); print(os.getpid(), flush=True); time.sleep(30)")),
        stdout=subprocess.PIPE)
    try:
        pid = int(holder.stdout.readline())
        with Simulator(lab) as sim:
            result, _ = discover(lab)
            check_equal(result.returncode, 2, "exit status with the port held")
            check_equal(result.stdout, b"", "standard output")
            # The Windows program cannot name the holder, all the more so a Linux process.
            holder_name = "another program" if wine else f"hold\\x1b[2Jer (pid {pid})"
            check_equal(result.stderr.decode(),
                        f"vantriel-discovery: Port 27374 is held by {holder_name}: "
                        "replies cannot be received\n", "the message names the holder")
            check_equal(sim.from_client(), [], "requests sent with the port held")
            print("port held:", result.stderr.decode().strip())
    finally:
        holder.terminate()
        holder.wait(timeout=5)


@contextlib.contextmanager
def wine_server(lab, wine_dir):
    """wine's server in namespace b for the scenario's length, ended and waited for after it."""
    server = os.path.join(wine_dir, "wineserver64")
    subprocess.run(lab.command("b", server, "-p"), check=True, timeout=30)
    try:
        subprocess.run(lab.command("b", wine, "wineboot", "--init"), check=True, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        yield
    finally:
        subprocess.run(lab.command("b", server, "-k"), timeout=30)
        subprocess.run(lab.command("b", server, "-w"), timeout=30)


def main():
    global wine
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("--wine", metavar="DIR", help="run the Windows --app with DIR/wine64")
    parser.add_argument("scenario", choices=["formats", "none", "burst", "held"])
    args = parser.parse_args()
    scenario = globals()["scenario_" + args.scenario]
    if args.wine:
        wine = os.path.join(args.wine, "wine64")

        def under_wine(lab):
            with wine_server(lab, args.wine):
                scenario(lab)

        return run_scenario(args.scenario, args.sim, args.app, under_wine)
    return run_scenario(args.scenario, args.sim, args.app, scenario)

if __name__ == "__main__":
    sys.exit(main())
