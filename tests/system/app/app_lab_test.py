#!/usr/bin/env python3
"""System tests of the application in the lab: the simulator in namespace a, the tool in
namespace b, real broadcast between them.

Run under the lab script, which exports LAB and LAB_NAME:
    lab/lab.sh run NAME app_lab_test.py --sim PATH --app PATH program
    lab/lab.sh run NAME app_lab_test.py --sim PATH --app PATH inprocess
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab"))
from labcheck import check, check_equal  # noqa: E402
from lab_test import Simulator, run_scenario  # noqa: E402

SECURED = "02-1A-2B-3C-4D-5E 10.77.0.21 Rack2-East 27374 1 255.255.255.0 10.77.0.1 secret"
OPEN = "02-00-5E-00-53-01 10.77.0.23 edge-3 443 0 255.255.255.128 10.77.0.1"
START_TIMEOUT = 10.0
SECOND_START_LIMIT = 5.0


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        check(time.monotonic() < deadline, f"timed out waiting for {what}")
        time.sleep(0.05)


def app_environment(workdir):
    """Offscreen, with a private runtime folder (the instance lock) and no system settings."""
    runtime = tempfile.mkdtemp(dir=workdir)
    config = tempfile.mkdtemp(dir=workdir)
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime,
                XDG_CONFIG_DIRS=config)


def scenario_program(lab, app):
    env = app_environment(lab.workdir)
    with Simulator(lab, "--appliance", SECURED) as sim:
        first = subprocess.Popen(lab.command("b", app), env=env)
        try:
            wait_for(lambda: sim.from_client() == [b"DISCOVER REQUEST%%%"], START_TIMEOUT,
                     "the start-up broadcast")
            wait_for(lambda: len(sim.sent()) == 1, START_TIMEOUT, "the simulator's reply")
            check(first.poll() is None, "the first instance ended")

            started = time.monotonic()
            second = subprocess.run(lab.command("b", app), env=env, timeout=SECOND_START_LIMIT * 2)
            elapsed = time.monotonic() - started
            check_equal(second.returncode, 0, "exit status of the second start")
            check(elapsed < SECOND_START_LIMIT, f"the second start took {elapsed:.1f} s")
            time.sleep(0.5)
            check(first.poll() is None, "the first instance ended after the second start")
            check_equal(sim.from_client(), [b"DISCOVER REQUEST%%%"],
                        "requests after the second start (it must not broadcast)")
        finally:
            first.terminate()
            first.wait(timeout=5)
        # SIGTERM ends it as closing its window does.
        check_equal(first.returncode, 0, "exit status after SIGTERM")


def scenario_inprocess(lab, app):
    env = app_environment(lab.workdir)
    with Simulator(lab, "--appliance", SECURED, "--appliance", OPEN) as sim:
        env["APP_LAB_SIM_LOG"] = sim.log_path
        result = subprocess.run(lab.command("b", app), env=env, timeout=120)
        check_equal(result.returncode, 0, "exit status of the in-process tests")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("scenario", choices=["program", "inprocess"])
    args = parser.parse_args()
    return run_scenario(args.scenario, args.sim, args.app,
                        lambda lab: globals()["scenario_" + args.scenario](lab, args.app))


if __name__ == "__main__":
    sys.exit(main())
