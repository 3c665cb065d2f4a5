#!/usr/bin/env python3
"""Fault tests in the lab: the simulator in namespace a, the tool in namespace b.

Run under the lab script, which exports LAB and LAB_NAME:
    lab/lab.sh run NAME faults_lab_test.py --sim PATH --app PATH port-held|route
    lab/lab.sh run NAME faults_lab_test.py --sim PATH --app PATH --repeat N close-in-delivery
    lab/lab.sh run NAME faults_lab_test.py --sim PATH --app PATH --repeat N close-in-prompt
    lab/lab.sh run NAME faults_lab_test.py --sim PATH --app PATH end-on-signal

port-held and route run the in-process fault tests (--app: faults_app_tests); the close
scenarios start the real program with its close hook (--app: close_hooked_app) N times, and
end-on-signal starts it once per signal.
"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "lab"), os.path.join(HERE, "..", "app")]
from app_lab_test import app_environment  # noqa: E402
from labcheck import Failure, check, check_equal  # noqa: E402
from lab_test import Lab, Simulator  # noqa: E402

SECURED_MAC = "02-1A-2B-3C-4D-5E"
SECURED = f"{SECURED_MAC} 10.77.0.21 Rack2-East 27374 1 255.255.255.0 10.77.0.1 secret"
OPEN = "02-00-5E-00-53-01 10.77.0.23 edge-3 443 0 255.255.255.128 10.77.0.1"
BURST = 30
CLOSE_LIMIT = 2.0
RUN_TIMEOUT = 20.0
SETTLE = 0.05  # for the simulator to log a datagram sent just before the end
SANITIZER_REPORTS = [b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:",
                     b"WARNING: ThreadSanitizer"]


def run_gtest(lab, app, test_filter):
    env = app_environment(lab.workdir)
    with Simulator(lab, "--appliance", OPEN) as sim:
        env["FAULT_SIM_LOG"] = sim.log_path
        result = subprocess.run(lab.command("b", app, "--gtest_filter=" + test_filter), env=env,
                                timeout=120)
        check_equal(result.returncode, 0, "exit status of the in-process fault tests")
        return sim.from_client()


def scenario_port_held(lab, args):
    requests = run_gtest(lab, args.app, "*PortHeldAtStartUp*")
    check_equal(requests, [b"DISCOVER REQUEST%%%"], "requests the simulator got")


def scenario_route(lab, args):
    requests = run_gtest(lab, args.app, "*RescanWithoutBroadcastRoute*")
    check_equal(requests, [b"DISCOVER REQUEST%%%"] * 2, "requests the simulator got")


class HookedRun:
    """One start of the program with its close hook; its report lines are timed as they come."""

    def __init__(self, lab, app, env):
        # A file, not a pipe: a long sanitizer report must not block the program's end.
        self.stderr_file = tempfile.TemporaryFile(dir=lab.workdir)
        self.process = subprocess.Popen(lab.command("b", app), env=env, stdout=subprocess.PIPE,
                                        stderr=self.stderr_file)
        self.lines = []
        self.closed = threading.Event()
        self.closed_at = None
        self.reader = threading.Thread(target=self._read)
        self.reader.start()

    def _read(self):
        for raw in self.process.stdout:
            line = raw.decode("latin-1").rstrip("\n")
            self.lines.append(line)
            if line == "closed":
                self.closed_at = time.monotonic()
                self.closed.set()

    def finish(self):
        """Waits for the close and the end; returns seconds from the close to the end."""
        try:
            check(self.closed.wait(RUN_TIMEOUT), f"the hook never closed the window: {self.lines}")
            try:
                self.process.wait(timeout=CLOSE_LIMIT)
            except subprocess.TimeoutExpired:
                raise Failure(f"still running {CLOSE_LIMIT} s after the close: {self.lines}")
            return time.monotonic() - self.closed_at
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.reader.join()
            self.stderr_file.seek(0)
            self.stderr = self.stderr_file.read()
            self.stderr_file.close()


def run_close(lab, app, repeat, close_at, expected_requests):
    slowest = 0.0
    with Simulator(lab, "--appliance", SECURED, "--burst", str(BURST)) as sim:
        for run in range(repeat):
            env = app_environment(lab.workdir)
            # The close comes at a different depth of the burst each time.
            env.update(FAULT_CLOSE_AT=close_at, FAULT_MAC=SECURED_MAC,
                       FAULT_CLOSE_ROW=str(1 + run % (BURST + 1)))
            before = len(sim.from_client())
            hooked = HookedRun(lab, app, env)
            try:
                slowest = max(slowest, hooked.finish())
                check_equal(hooked.process.returncode, 0, "exit status")
                for report in SANITIZER_REPORTS:
                    check(report not in hooked.stderr, "a sanitizer report:\n" +
                          hooked.stderr.decode("latin-1"))
                after_close = hooked.lines[hooked.lines.index("closed") + 1:]
                check_equal([line for line in after_close if not line.startswith("row ")], [],
                            "prompts and boxes after the close")
                time.sleep(SETTLE)
                check_equal(sim.from_client()[before:], expected_requests,
                            "requests the simulator got")
            except Failure as failure:
                raise Failure(f"run {run + 1} of {repeat}: {failure}")
    print(f"{close_at}: {repeat} runs, slowest end {slowest * 1000:.0f} ms after the close")


def scenario_close_in_delivery(lab, args):
    run_close(lab, args.app, args.repeat, "delivery", [b"DISCOVER REQUEST%%%"])


def scenario_close_in_prompt(lab, args):
    run_close(lab, args.app, args.repeat, "prompt",
              [b"DISCOVER REQUEST%%%", f"REBOOT REQUEST%%%{SECURED_MAC}%%%".encode()])


def scenario_end_on_signal(lab, args):
    """The real program through start-up, discovery, a password prompt and a Rescan, then ended
    by each signal of a session's end in turn: it must end as its window's close ends it (exit
    status 0, the lock released), with no sanitizer report, leaks included."""
    secured = SECURED_MAC.encode()
    with Simulator(lab, "--appliance", SECURED) as sim:
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            name = signal.Signals(number).name
            env = app_environment(lab.workdir)
            env.update(FAULT_CLOSE_AT="signal", FAULT_MAC=SECURED_MAC)
            before = len(sim.from_client())
            with tempfile.TemporaryFile(dir=lab.workdir) as stderr:
                process = subprocess.Popen(lab.command("b", args.app), env=env,
                                           stdout=subprocess.PIPE, stderr=stderr)
                # A program that hangs before the Rescan is killed, which ends the reading.
                watchdog = threading.Timer(RUN_TIMEOUT, process.kill)
                watchdog.start()
                try:
                    lines = []
                    for raw in process.stdout:
                        lines.append(raw.decode("latin-1").rstrip("\n"))
                        if lines[-1] == "rescanned":
                            break
                    watchdog.cancel()
                    check(lines[-1:] == ["rescanned"], f"{name}: no Rescan: {lines}")
                    time.sleep(SETTLE)
                    process.send_signal(number)
                    try:
                        status = process.wait(timeout=CLOSE_LIMIT)
                    except subprocess.TimeoutExpired:
                        raise Failure(f"{name}: still running {CLOSE_LIMIT} s after the signal")
                finally:
                    watchdog.cancel()
                    if process.poll() is None:
                        process.kill()
                        process.wait()
                stderr.seek(0)
                errors = stderr.read()
            check_equal(status, 0, f"{name}: exit status")
            for report in SANITIZER_REPORTS:
                check(report not in errors, f"{name}: a sanitizer report:\n" +
                      errors.decode("latin-1"))
            check_equal(os.listdir(env["XDG_RUNTIME_DIR"]), [], f"{name}: lock and socket left")
            requests = sim.from_client()[before:]
            check_equal(len(requests), 4, f"{name}: requests the simulator got: {requests}")
            check_equal(requests[0], b"DISCOVER REQUEST%%%", f"{name}: first request")
            check_equal(requests[1], b"REBOOT REQUEST%%%" + secured + b"%%%", f"{name}: Reboot")
            check(requests[2].startswith(b"REBOOT REQUEST%%%" + secured + b"%%%TARANTULA="),
                  f"{name}: the Reboot sent again with a token: {requests[2]}")
            check_equal(requests[3], b"DISCOVER REQUEST%%%", f"{name}: Rescan")
    print("end-on-signal: SIGTERM, SIGINT and SIGHUP each ended the program in order")


SCENARIOS = {
    "port-held": scenario_port_held,
    "route": scenario_route,
    "close-in-delivery": scenario_close_in_delivery,
    "close-in-prompt": scenario_close_in_prompt,
    "end-on-signal": scenario_end_on_signal,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", required=True)
    parser.add_argument("--app", required=True)
    parser.add_argument("--repeat", type=int, default=1, help="starts of the close scenarios")
    parser.add_argument("scenario", choices=SCENARIOS)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as workdir:
        try:
            SCENARIOS[args.scenario](Lab(args.sim, args.app, workdir), args)
        except Failure as failure:
            sys.exit(f"FAIL {args.scenario}: {failure}")
    print(f"PASS {args.scenario}")


if __name__ == "__main__":
    main()
