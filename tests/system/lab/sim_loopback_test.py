#!/usr/bin/env python3
"""The simulator's faults, reply modes, log and shutdown, on 127.0.0.1 only (no lab needed), and
its refusal to run on the host's network otherwise.

    sim_loopback_test.py --sim PATH
"""

import argparse
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time

from labcheck import Failure, check, check_equal, read_log

LOOPBACK = "127.0.0.1"


class LoopbackSimulator:
    def __init__(self, sim, workdir, *argv):
        self.log_path = os.path.join(workdir, "sim.log")
        self.process = subprocess.Popen([sim, "--bind", LOOPBACK, "--port", "0",
                                         "--log", self.log_path, *argv])
        deadline = time.monotonic() + 5
        while not self.records():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise Failure("simulator did not get ready")
            time.sleep(0.02)
        self.port = int(self.records()[0]["local"].split(":")[1])

    def records(self):
        return read_log(self.log_path)

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        check_equal(self.process.wait(timeout=5), 0, "exit status after SIGTERM")
        check_equal(self.records()[-1], {"dir": "stop"}, "last log line")


def exchange(sock, port, request, quiet=0.5):
    sock.sendto(request, (LOOPBACK, port))
    sock.settimeout(quiet)
    replies = []
    try:
        while True:
            replies.append(sock.recvfrom(70000))
    except socket.timeout:
        return replies


def test_refuses_host_network(sim):
    for argv in ([], ["--bind", LOOPBACK], ["--reply", "unicast"]):
        result = subprocess.run([sim, "--port", "0", *argv], capture_output=True, timeout=5)
        check_equal(result.returncode, 2, f"exit status of appliance-sim {argv}")
        check(b"refusing to run outside a private network namespace" in result.stderr,
              f"no refusal for {argv}: {result.stderr!r}")


def test_faults_and_log(sim, workdir):
    simulator = LoopbackSimulator(sim, workdir, "--reply", "sender", "--burst", "4",
                                  "--drop-every", "2", "--malformed", "BAD\\x00\\xff",
                                  "--oversize", "9000", "--delay-ms", "20")
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        sock.bind((LOOPBACK, 0))
        started = time.monotonic()
        replies = exchange(sock, simulator.port, b"DISCOVER REQUEST%%%")
        took = time.monotonic() - started
    simulator.stop()
    # Six replies: the malformed one, the oversized one, four responses; every second dropped.
    check_equal([data[:40] for data, _ in replies],
                [b"BAD\x00\xff", b"DISCOVER RESPONSE%%%02-00-00-00-00-01%%%",
                 b"DISCOVER RESPONSE%%%02-00-00-00-00-03%%%"], "replies received")
    check_equal({peer for _, peer in replies}, {(LOOPBACK, simulator.port)}, "reply source")
    check(took >= 6 * 0.020, f"six delayed replies took only {took:.3f} s")
    records = simulator.records()
    check_equal([r["dir"] for r in records],
                ["ready", "recv", "send", "drop", "send", "drop", "send", "drop", "stop"],
                "log lines")
    check_equal(records[2]["text"], "BAD\u0000\u00ff", "logged text of the malformed datagram")
    check_equal(records[2]["hex"], "424144" "00ff", "logged hex of the malformed datagram")
    check_equal(records[3]["len"], 9000, "logged length of the oversized datagram")
    check_equal(records[1]["dst"], f"{LOOPBACK}:{simulator.port}", "logged destination")


def test_unicast_goes_to_target_port(sim, workdir):
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as listener, \
            socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as requester:
        listener.bind((LOOPBACK, 0))
        requester.bind((LOOPBACK, 0))
        simulator = LoopbackSimulator(sim, workdir, "--reply", "unicast", "--target-port",
                                      str(listener.getsockname()[1]))
        requester.sendto(b"REBOOT REQUEST%%%02-1a-2b-3c-4d-5e%%%", (LOOPBACK, simulator.port))
        listener.settimeout(5)
        data, _ = listener.recvfrom(70000)
        simulator.stop()
    check_equal(data, b"DISCOVER ACCEPT%%%02-1A-2B-3C-4D-5E%%%%%%", "reply at the target port")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--sim", required=True)
    args = parser.parse_args()
    try:
        test_refuses_host_network(args.sim)
        for test in (test_faults_and_log, test_unicast_goes_to_target_port):
            with tempfile.TemporaryDirectory(prefix="sim-test-") as workdir:
                test(args.sim, workdir)
    except (Failure, subprocess.TimeoutExpired, OSError) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
