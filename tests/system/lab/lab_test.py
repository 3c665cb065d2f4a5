#!/usr/bin/env python3
"""System tests in the lab: the appliance simulator in namespace a, the lab client (the tool's
protocol core on real sockets) in namespace b, real broadcast to 255.255.255.255 between them.

Run under the lab script, which exports LAB and LAB_NAME:
    lab/lab.sh run NAME lab_test.py --sim PATH --client PATH SCENARIO
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

from labcheck import Failure, check, check_equal, read_log
from token_digest import token_field

CLIENT_IP = "10.77.0.2"
BROADCAST = "255.255.255.255:27374"
READY_TIMEOUT = 5.0
CLIENT_TIMEOUT = 30.0


def record_bytes(record):
    data = record["text"].encode("latin-1")
    check(data == bytes.fromhex(record["hex"]) and len(data) == record["len"],
          f"log text, hex and len disagree: {record}")
    return data


def message(header, *fields):
    return b"%%%".join([header, *fields]) + b"%%%"


def fields_of(datagram):
    return datagram.split(b"%%%")[1:-1]


class Lab:
    def __init__(self, sim, client, workdir):
        self.script = os.environ.get("LAB")
        self.name = os.environ.get("LAB_NAME")
        check(self.script and self.name, "LAB and LAB_NAME are unset: run under 'lab.sh run'")
        self.sim, self.client, self.workdir = sim, client, workdir

    def command(self, side, *argv):
        return [self.script, "exec", self.name, side, *argv]

    def run_client(self, *argv):
        result = subprocess.run(self.command("b", self.client, *argv), capture_output=True,
                                timeout=CLIENT_TIMEOUT)
        sys.stdout.write(result.stdout.decode("latin-1"))
        sys.stderr.write(result.stderr.decode("latin-1"))
        events = [json.loads(line) for line in result.stdout.decode("latin-1").splitlines()]
        return result.returncode, events


class Simulator:
    """appliance-sim in namespace a, replying by broadcast; its JSON log is the wire's record."""

    def __init__(self, lab, *argv):
        self.log_path = os.path.join(lab.workdir, "sim.log")
        self.stderr = open(os.path.join(lab.workdir, "sim.err"), "w+b")
        self.process = subprocess.Popen(
            lab.command("a", lab.sim, "--log", self.log_path, *argv), stderr=self.stderr)

    def __enter__(self):
        deadline = time.monotonic() + READY_TIMEOUT
        while not any(r["dir"] == "ready" for r in self.records()):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stderr.seek(0)
                raise Failure("simulator did not get ready: " + self.stderr.read().decode())
            time.sleep(0.02)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.stderr.close()

    def records(self):
        return read_log(self.log_path)

    def from_client(self):
        records = [r for r in self.records()
                   if r["dir"] == "recv" and r["peer"].startswith(CLIENT_IP + ":")]
        for r in records:
            check_equal(r["dst"], BROADCAST, "request destination")
        return [record_bytes(r) for r in records]

    def sent(self):
        records = [r for r in self.records() if r["dir"] == "send"]
        for r in records:
            check_equal(r["peer"], BROADCAST, "reply destination")
        return [record_bytes(r) for r in records]


def events_of(events, kind):
    return [e for e in events if e["event"] == kind]


def scenario_discovery(lab):
    appliances = os.path.join(lab.workdir, "appliances")
    with open(appliances, "w") as f:
        f.write("# MAC ConfigIP ServerRef ConfigPort Secure Mask Gateway [Password]\n"
                "02-1A-2B-3C-4D-5E 10.77.0.21 Rack2-East 27374 1 255.255.255.0 10.77.0.1\n"
                "\n"
                "02-1a-2b-3c-4d-5f 10.77.0.22 Web\\x20Tier 8443 0 255.255.0.0 - s3cret\n")
    expected = [
        [b"02-1A-2B-3C-4D-5E", b"10.77.0.21", b"Rack2-East", b"27374", b"1", b"255.255.255.0",
         b"10.77.0.1"],
        [b"02-1a-2b-3c-4d-5f", b"10.77.0.22", b"Web Tier", b"8443", b"0", b"255.255.0.0", b""],
        [b"02-00-5E-00-53-01", b"10.77.0.23", b"edge-3", b"443", b"1", b"255.255.255.128",
         b"10.77.0.1"],
    ]
    with Simulator(lab, "--appliances", appliances, "--appliance",
                   "02-00-5E-00-53-01 10.77.0.23 edge-3 443 1 255.255.255.128 10.77.0.1") as sim:
        status, events = lab.run_client("discover", "3")
        check_equal(status, 0, "lab-client exit status")
        check_equal(sim.from_client(), [b"DISCOVER REQUEST%%%"], "requests the simulator got")
        check_equal(len(sim.from_client()[0]), 19, "discovery request length")
        check_equal(sim.sent(), [message(b"DISCOVER RESPONSE", *a) for a in expected],
                    "replies the simulator broadcast")
    names = ["MAC", "ConfigIP", "ServerRef", "ConfigPort", "SecureConfig", "ConfigMask", "Gateway"]
    listed = [[e[n].encode("latin-1") for n in names] for e in events_of(events, "response")]
    check_equal(sorted(listed), sorted(expected), "appliances the client listed")


def scenario_burst(lab):
    count = 200
    with Simulator(lab, "--burst", str(count)) as sim:
        status, events = lab.run_client("--timeout-ms", "10000", "discover", str(count))
        check_equal(len(sim.sent()), count, "responses the simulator broadcast")
    check_equal(status, 0, "lab-client exit status")
    macs = {e["MAC"] for e in events_of(events, "response")}
    check_equal(len(macs), count, "distinct appliances the client saw")


def run_authenticated(lab, accept_mode):
    """Reboot a password-protected appliance: AUTH FAIL, a wrong answer to the prompt, a second
    challenge, the right answer, ACCEPT; then PowerOff and Configure carry the token at once."""
    mac = b"02-1A-2B-3C-4D-60"
    typed_mac = mac.lower()  # the appliance and the tool match MACs without regard to case
    password = b"Pa55\xe9word"  # 8-bit bytes pass unchanged
    with Simulator(lab, "--challenge-seed", "4711", "--accept-challenge", accept_mode,
                   "--appliance", f"{mac.decode()} 10.77.0.30 Vault-7 443 1 255.255.255.0 "
                                  f"10.77.0.1 Pa55\\xe9word") as sim:
        status, events = lab.run_client(
            "--password", "wrong", "--password", password,
            "reboot", typed_mac, "poweroff", typed_mac,
            "configure", typed_mac, "10.77.0.31", "Vault-8", "8443", "24", "10.77.0.254")
        requests, replies = sim.from_client(), sim.sent()
    check_equal(status, 0, "lab-client exit status")

    check_equal(len(replies), 6, "number of replies")
    c1, c2 = fields_of(replies[0])[1], fields_of(replies[1])[1]
    accepted = [fields_of(r)[1] for r in replies[2:5]]
    check(c1 != c2, "a refused token must draw a fresh challenge")
    if accept_mode == "keep":
        check_equal(accepted, [c2, c2, c2], "challenges named by DISCOVER ACCEPT")
    else:
        check(len({c2, *accepted}) == 4, f"fresh challenges expected: {c2} {accepted}")
    check_equal(replies, [
        message(b"DISCOVER AUTH FAIL", mac, c1, b"Vault-7", CLIENT_IP.encode(), b""),
        message(b"DISCOVER AUTH FAIL", mac, c2, b"Vault-7", CLIENT_IP.encode(), b""),
        message(b"DISCOVER ACCEPT", mac, accepted[0]),
        message(b"DISCOVER ACCEPT", mac, accepted[1]),
        message(b"DISCOVER ACCEPT", mac, accepted[2]),
        message(b"DISCOVER RESPONSE", mac, b"10.77.0.31", b"Vault-8", b"8443", b"1",
                b"255.255.255.0", b"10.77.0.254"),
    ], "replies the simulator broadcast")

    check_equal(len(requests), 5, "number of requests")
    check_equal(requests[:4], [
        message(b"REBOOT REQUEST", typed_mac),
        message(b"REBOOT REQUEST", typed_mac, token_field(c1, b"wrong")),
        message(b"REBOOT REQUEST", typed_mac, token_field(c2, password)),
        message(b"POWEROFF REQUEST", typed_mac, token_field(accepted[0], password)),
    ], "requests the simulator got")
    configure = re.escape(message(b"CONFIGURE REQUEST", typed_mac,
                                  token_field(accepted[1], password), b"10.77.0.31",
                                  b"Vault-8", b"8443", b"255.255.255.0", b"10.77.0.254"))
    check(re.fullmatch(configure + rb"0[0-9A-F]{7}%%%", requests[4]),
          f"configure request: {requests[4]!r}")

    prompts = events_of(events, "prompt")
    check_equal([(p["caption"], p["prompt"], p["masked"], p["initial"]) for p in prompts], [
        ("Tolvarin QBX Access",
         f"Please enter the admin password for:\r\n  {mac.decode()}    [Vault-7]", "yes", ""),
        ("Tolvarin QBX Access",
         f"Please enter the admin password for:\r\n  {mac.decode()}    [Vault-7]", "yes", "wrong"),
    ], "password prompts")
    text = lambda c: f"{mac.decode()} {c.decode()}"
    check_equal([e["text"] for e in events_of(events, "debug")],
                [text(c1) + " FAIL", text(c2) + " FAIL"] + [text(c) + " OK" for c in accepted],
                "debug lines")


SCENARIOS = {
    "discovery": scenario_discovery,
    "burst": scenario_burst,
    "auth": lambda lab: run_authenticated(lab, "keep"),
    "auth-fresh": lambda lab: run_authenticated(lab, "fresh"),
}


def run_scenario(name, sim, client, scenario, prefix="lab-test-"):
    """Runs scenario(lab) in a fresh work folder; prints PASS or FAIL (with the simulator's log)
    and returns the exit status."""
    with tempfile.TemporaryDirectory(prefix=prefix) as workdir:
        try:
            scenario(Lab(sim, client, workdir))
        except (Failure, subprocess.TimeoutExpired) as failure:
            log = os.path.join(workdir, "sim.log")
            if os.path.exists(log):
                sys.stderr.write("simulator log:\n" + open(log).read())
            print(f"FAIL {name}: {failure}", file=sys.stderr)
            return 1
    print(f"PASS {name}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--sim", required=True, help="appliance-sim executable")
    parser.add_argument("--client", required=True, help="lab-client executable")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    return run_scenario(args.scenario, args.sim, args.client, SCENARIOS[args.scenario])

if __name__ == "__main__":
    sys.exit(main())
