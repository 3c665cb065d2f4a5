#!/usr/bin/env python3
"""The Windows program under wine taking in a paced burst, beside two floors under wine taking in
the same burst, in interleaved passes (loop, window, program, loop, ...): a bare Winsock receive
loop, and a bare window fed by a receive thread (the program's shape with nothing in it).

Inside a lab made by lab/lab.sh run (which exports LAB and LAB_NAME): wine's server and both
receivers in namespace b on a private Xvfb display, bench_paced_replies broadcasting from
namespace a. Each pass measures, from a settled receiver to a settled receiver again:
  - CPU time of the receiver's process (the clock of bench_cpu_time: every thread, in ns) and of
    wine's server, which does part of every Winsock call and window message for it;
  - the UDP receive errors of namespace b (/proc/net/snmp: RcvbufErrors, InErrors);
  - the rows it shows: the ListView's item count read back by win-probe, or a floor's count.
Paced, all receivers take the burst in the sender's time, so wall-clock time tells nothing
about their cost; CPU time does, and wine's server is counted with the receiver because under
wine half of a Winsock call's work is done there. Xvfb's share (the drawing) is shown beside.
Prints "key value" lines: per pass, then min / median / max over the passes. Figures only.

    lab/lab.sh run NAME bench/win/win_burst_measure.py --linux-build DIR --windows-build DIR
(bench/win/run-win-burst builds what it needs and runs it so.)
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"
TITLE = "Tolvarin Vantriel Discovery"
# A receiver is settled once its process and wine's server used less than this in a second.
SETTLED_NS_PER_SECOND = 10_000_000
SETTLE_LIMIT_S = 120
# A floor ends this long after its last datagram: time enough to see it settled.
LOOP_QUIET_MS = 15_000


class Lab:
    def __init__(self, args):
        self.script, self.name = os.environ.get("LAB"), os.environ.get("LAB_NAME")
        if not (self.script and self.name):
            sys.exit("win_burst_measure: LAB and LAB_NAME are unset: run under lab/lab.sh run")
        self.args = args
        self.cpu_time = os.path.join(args.linux_build, "bench", "bench_cpu_time")
        self.sender = os.path.join(args.linux_build, "bench", "bench_paced_replies")
        self.app = args.app or os.path.join(args.windows_build, "win", "vantriel-discovery.exe")
        self.probe = os.path.join(args.windows_build, "tests", "system", "win", "win-probe.exe")
        self.loop = os.path.join(args.windows_build, "bench", "win", "bench_winsock_loop.exe")
        self.window = os.path.join(args.windows_build, "bench", "win",
                                   "bench_winsock_window.exe")

    def command(self, side, *argv):
        return [self.script, "exec", self.name, side, *argv]

    def udp_errors(self):
        """RcvbufErrors + InErrors of namespace b so far."""
        lines = [line.split() for line in subprocess.run(
            self.command("b", "cat", "/proc/net/snmp"), capture_output=True, text=True,
            check=True).stdout.splitlines() if line.startswith("Udp:")]
        udp = dict(zip(lines[0][1:], map(int, lines[1][1:])))
        return udp["RcvbufErrors"] + udp["InErrors"]

    def send_burst(self):
        result = subprocess.run(self.command("a", self.sender, str(self.args.count),
                                             str(self.args.rate)),
                                capture_output=True, text=True, check=True)
        return float(result.stdout.split()[1])


class Wine:
    """Wine's server inside namespace b, on a display of its own, with the build's prefix."""

    def __init__(self, lab):
        self.lab = lab
        # 1024 x 768 at 96 dpi, the same in inches at any other.
        screen = "{}x{}x24".format(1024 * lab.args.dpi // 96, 768 * lab.args.dpi // 96)
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen",
                                      "0", screen], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        display = self.xvfb.stdout.readline().decode().strip()
        prefix = os.path.join(lab.args.windows_build, "wineprefix")
        os.makedirs(prefix, exist_ok=True)
        self.env = dict(os.environ, DISPLAY=":" + display, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            subprocess.run(lab.command("b", WINE, "wineboot", "--init"), env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        # Set in every run, so that a run at 192 dpi leaves no trace in the next; read by the
        # server when it starts.
        subprocess.run(lab.command("b", WINE, "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                                   "LogPixels", "/t", "REG_DWORD", "/d", str(lab.args.dpi), "/f"),
                       env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
        self.stop_server()
        subprocess.run(lab.command("b", WINESERVER, "-p"), env=self.env, check=True)
        self.server = self.server_pid(prefix)

    @staticmethod
    def server_pid(prefix):
        """Wine's server for this prefix: its working folder is named after the prefix's
        device and inode."""
        folder = "server-{:x}-{:x}".format(os.stat(prefix).st_dev, os.stat(prefix).st_ino)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    if (os.path.basename(os.readlink(f"/proc/{pid}/exe")).startswith("wineserver")
                            and os.path.basename(os.readlink(f"/proc/{pid}/cwd")) == folder):
                        return int(pid)
                except OSError:
                    continue
            time.sleep(0.1)
        sys.exit("win_burst_measure: wine's server for the prefix is not running")

    def __enter__(self):
        return self

    def stop_server(self):
        subprocess.run(self.lab.command("b", WINESERVER, "-k"), env=self.env)
        subprocess.run(self.lab.command("b", WINESERVER, "-w"), env=self.env)

    def __exit__(self, *exc):
        self.stop_server()
        self.xvfb.terminate()
        self.xvfb.wait(timeout=5)

    def start(self, *argv, **kwargs):
        return subprocess.Popen(self.lab.command("b", WINE, *argv), env=self.env, **kwargs)

    def probe(self, command):
        return subprocess.run(self.lab.command("b", WINE, self.lab.probe, command, TITLE),
                              env=self.env, capture_output=True, text=True, timeout=60)

    def shown(self):
        """The program's ListView item count and status bar parts, read back by win-probe."""
        result = self.probe("count")
        return json.loads(result.stdout) if result.returncode == 0 else {"found": False}


def cpu_ns(lab, pid):
    result = subprocess.run([lab.cpu_time, str(pid)], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"win_burst_measure: process {pid} ended before it settled")
    return int(result.stdout)


def settled_cpu(lab, pids):
    """CPU ns of each process once together they use less than the settled rate."""
    samples = []
    deadline = time.monotonic() + SETTLE_LIMIT_S
    while time.monotonic() < deadline:
        samples.append([cpu_ns(lab, pid) for pid in pids])
        if len(samples) > 4 and sum(samples[-1]) - sum(samples[-5]) < SETTLED_NS_PER_SECOND:
            return samples[-1]
        time.sleep(0.25)
    sys.exit("win_burst_measure: the receiver did not settle")


def thread_ticks(pid):
    """utime + stime of each thread of the process, in clock ticks."""
    ticks = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            ticks[int(tid)] = int(fields[11]) + int(fields[12])
        except OSError:
            continue
    return ticks


def thread_split(pid, before, after, count):
    """us per reply of the process's first thread (the one that runs the window) and of the
    others alive before and after, from the clock ticks of /proc (coarse, but per thread)."""
    tick_us = 1e6 / os.sysconf("SC_CLK_TCK")
    used = {tid: after[tid] - before[tid] for tid in before.keys() & after.keys()}
    first = used.pop(pid, 0) * tick_us / count
    return first, sum(used.values()) * tick_us / count


def measure(lab, wine, receiver, pid):
    """The burst into a started receiver: CPU deltas, the sender's span, kernel drops."""
    pids = [pid, wine.server, wine.xvfb.pid]
    before, errors = settled_cpu(lab, pids), lab.udp_errors()
    threads_before = thread_ticks(pid)
    span_ms = lab.send_burst()
    after = settled_cpu(lab, pids)
    first_thread, other_threads = thread_split(pid, threads_before, thread_ticks(pid),
                                               lab.args.count)
    used = [(a - b) / 1000 / lab.args.count for a, b in zip(after, before)]
    return {f"{receiver}_first_thread_us_per_reply": first_thread,
            f"{receiver}_other_threads_us_per_reply": other_threads,
            f"{receiver}_process_us_per_reply": used[0],
            f"{receiver}_wineserver_us_per_reply": used[1],
            f"{receiver}_xvfb_us_per_reply": used[2],
            f"{receiver}_us_per_reply": used[0] + used[1],
            f"{receiver}_sender_span_ms": span_ms,
            f"{receiver}_kernel_drops": lab.udp_errors() - errors}


def floor_pass(lab, wine, floor, exe):
    """A floor program's pass: `floor` names its figures and its output's counts."""
    receiver = wine.start(exe, str(LOOP_QUIET_MS), stdout=subprocess.PIPE, text=True)
    if receiver.stdout.readline().strip() != "ready":
        sys.exit(f"win_burst_measure: the {floor} did not bind")
    figures = measure(lab, wine, floor, receiver.pid)
    output = dict(line.split() for line in receiver.communicate(timeout=120)[0].splitlines())
    figures[f"{floor}_missing"] = lab.args.count - int(output[f"winsock_{floor}_count"])
    figures[f"{floor}_span_ms"] = float(output[f"winsock_{floor}_span_ms"])
    return figures


def app_pass(lab, wine):
    app = wine.start(lab.app)
    try:
        deadline = time.monotonic() + 60
        while not wine.shown()["found"]:
            if time.monotonic() > deadline or app.poll() is not None:
                sys.exit("win_burst_measure: the program's window did not come up")
            time.sleep(0.2)
        figures = measure(lab, wine, "app", app.pid)
        shown = wine.shown()
        figures["app_missing"] = lab.args.count - shown["items"]
        figures["app_status_count"] = shown["status"][-1].replace(" ", "_")
        if lab.args.screenshot:
            subprocess.run(["import", "-display", wine.env["DISPLAY"], "-window", "root",
                            lab.args.screenshot], check=True)
        wine.probe("close")
        app.wait(timeout=60)
    finally:
        if app.poll() is None:
            app.kill()
    return figures


def spread(values):
    return min(values), statistics.median(values), max(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--linux-build", required=True, type=os.path.abspath,
                        help="with bench_paced_replies and "
                        "bench_cpu_time (BUILD_BENCHMARKS=ON)")
    parser.add_argument("--windows-build", required=True, type=os.path.abspath,
                        help="the cross build")
    parser.add_argument("--app", type=os.path.abspath,
                        help="another build of the program (default: the cross build's)")
    parser.add_argument("--dpi", type=int, default=96, help="wine's LogPixels")
    parser.add_argument("--screenshot", type=os.path.abspath,
                        help="a PNG of the screen after each program pass (the last one stays)")
    parser.add_argument("--count", type=int, default=10000, help="replies per burst")
    parser.add_argument("--rate", type=int, default=2000, help="replies per second")
    parser.add_argument("--pairs", type=int, default=5, help="rounds of a loop, a window and a program pass")
    args = parser.parse_args()
    lab = Lab(args)
    passes = []
    with Wine(lab) as wine:
        for number in range(1, args.pairs + 1):
            figures = {**floor_pass(lab, wine, "loop", lab.loop),
                       **floor_pass(lab, wine, "window", lab.window), **app_pass(lab, wine)}
            for floor in ("loop", "window"):
                figures[f"app_over_{floor}"] = (figures["app_us_per_reply"]
                                                / figures[f"{floor}_us_per_reply"])
                figures[f"app_over_{floor}_process"] = (figures["app_process_us_per_reply"]
                                                        / figures[f"{floor}_process_us_per_reply"])
            for key, value in figures.items():
                print(f"pass{number}_{key} {value:.4g}" if isinstance(value, float)
                      else f"pass{number}_{key} {value}", flush=True)
            passes.append(figures)
    print(f"count {args.count}\nrate_per_second {args.rate}\npairs {args.pairs}")
    for key, value in passes[0].items():
        if isinstance(value, (int, float)):
            low, middle, high = spread([p[key] for p in passes])
            print(f"{key} {low:.4g} {middle:.4g} {high:.4g}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
