#!/usr/bin/env python3
"""The Windows program's table tools under wine in the lab, driven by xdotool and read back by
win-probe: sorting by a header click, the selection following its appliance, the warning marks,
the filter, copy, export, and the Interfaces submenu's exclusion kept in the registry.

Run under the lab script, with WINEPREFIX set to a prefix made by 'wineboot --init':
    lab/lab.sh run NAME win_table_lab_test.py --sim PATH --app PATH.exe --probe PATH.exe
"""

import json
import os
import shutil
import subprocess
import sys

from win_lab_test import (APPLIANCES, CARD, COLUMNS, TIMEOUT, TITLE, WINE, Wine,
                          lab_arguments, wait_for)
from labcheck import check, check_equal
from lab_test import Simulator, run_scenario

# The sample appliances and one more that claims Rack2-East's address; each answers after a
# pause, so rows arrive one at a time, the first (02-1a-...-5f) last in MAC order.
CLASH = "02-00-5E-00-53-99 10.77.0.21 Dup 80 0 255.255.255.0 -"
DELAY_MS = "2000"
CAFE = ["02-00-5E-00-53-01", "443", "10.77.0.23", "255.255.255.128", "10.77.0.1", "Caf\u00e9-3",
        "Yes", CARD]
DUP = ["02-00-5E-00-53-99", "80", "10.77.0.21", "255.255.255.0", "", "Dup", "No", CARD]
RACK = ["02-1A-2B-3C-4D-5E", "27374", "10.77.0.21", "255.255.255.0", "10.77.0.1", "Rack2-East",
        "Yes", CARD]
WEB = ["02-1a-2b-3c-4d-5f", "8443", "10.77.0.22", "255.255.0.0", "", "Web Tier", "No", CARD]
EXPORT_FOLDER = "export"  # under C:\ of the prefix
# Where the program keeps the user's settings: the excluded cards, and the export's folder.
CARD_KEY = r"HKCU\Software\Quorradine\VantrielDiscovery"
EXPORT_KEY = r"HKCU\Software\Tolvarin Vantriel Discovery"
REQUEST = b"DISCOVER REQUEST%%%"


class Window:
    """The program's window: its state through win-probe, keys and clicks through xdotool."""

    def __init__(self, wine):
        self.wine = wine

    def state(self):
        return self.wine.state()

    def wait(self, condition, what):
        return wait_for(lambda: (lambda s: condition(s) and s)(self.state()), what)

    def probe(self, *argv):
        status, output = self.wine.probe_run(argv[0], TITLE, *argv[1:])
        check_equal(status, 0, f"win-probe {argv[0]} exit status")
        return output

    def xdotool(self, *argv):
        subprocess.run(["xdotool", *argv], env=self.wine.env, check=True, timeout=TIMEOUT)

    def keys(self, *keys):
        # --sync: the window may exist a moment before it is mapped.
        self.xdotool("search", "--sync", "--onlyvisible", "--name", TITLE, "windowfocus",
                     "--sync", "key", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def click_header(self, column):
        x, y = self.probe("header", str(column)).split()
        self.xdotool("mousemove", "--sync", x, y, "click", "1")

    def hover_tip(self, row):
        x, y = self.probe("row", str(row)).split()
        self.xdotool("mousemove", "--sync", x, y)
        return wait_for(lambda: json.loads(self.probe("tooltip")), f"the tool tip of row {row}")

    def clipboard(self):
        return json.loads(self.probe("clipboard"))


def html_fragment(clip):
    """The fragment of an "HTML Format" by its header's offsets, with the offsets checked."""
    data = clip.encode("latin-1")
    header = dict(line.split(":", 1) for line in data.decode("ascii", "replace").split("\r\n")[:5])
    check_equal(header["Version"], "0.9", "HTML Format version")
    start, end = int(header["StartFragment"]), int(header["EndFragment"])
    check_equal(int(header["EndHTML"]), len(data), "HTML Format EndHTML")
    check(data[int(header["StartHTML"]):].startswith(b"<html>"), "StartHTML is not at <html>")
    check(data[:start].endswith(b"<!--StartFragment-->"), "StartFragment is not after its mark")
    check(data[end:].startswith(b"<!--EndFragment-->"), "EndFragment is not at its mark")
    return data[start:end].decode("utf-8")


def expected_csv(rows):
    return "\r\n".join(",".join(row) for row in [COLUMNS, *rows]).encode("utf-8") + b"\r\n"


def expected_json(rows):
    objects = ["  {" + ", ".join(f"{json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}"
                                 for k, v in zip(COLUMNS, row)) + "}" for row in rows]
    return ("[\n" + ",\n".join(objects) + "\n]\n").encode("utf-8")


def check_sort_and_selection(window):
    # Rows arrive one by one, each above the selected one: the selection stays on its MAC.
    window.wait(lambda s: len(s["rows"]) == 1, "the first row")
    window.probe("select", "0")
    check_equal(window.state()["selected"], 0, "the first row selected")
    state = window.wait(lambda s: len(s["rows"]) == 4, "all four rows")
    check_equal(state["rows"], [CAFE, DUP, RACK, WEB], "rows in MAC order")
    check_equal(state["sort"], None, "sort arrow before any click")
    check_equal(state["selected"], 3, "selected row after three rows arrived above it")

    # Ports sort as numbers (80 < 443 < 8443 < 27374); a second click turns the order round.
    for direction, rows in [("up", [DUP, CAFE, WEB, RACK]), ("down", [RACK, WEB, CAFE, DUP])]:
        window.click_header(1)
        state = window.wait(lambda s: s["sort"] == [1, direction], f"port column sorted {direction}")
        check_equal(state["rows"], rows, f"rows by port, {direction}")
        check_equal(state["rows"][state["selected"]], WEB, f"selected row, ports {direction}")


def check_marks(window):
    # Dup and Rack2-East claim one address: both marked, each tip naming the other.
    check_equal(window.state()["marked"], [0, 3], "marked rows (ports descending)")
    check_equal(window.hover_tip(0), "IP address in use by 02-00-5E-00-53-99", "tip of Rack2-East")
    check_equal(window.hover_tip(3), "IP address in use by 02-1A-2B-3C-4D-5E", "tip of Dup")


def check_filter(window):
    window.keys("ctrl+f")
    window.wait(lambda s: s["filter"] == "", "the filter field to open")
    window.type("CAF")
    state = window.wait(lambda s: s["rows"] == [CAFE], "the filter to keep Caf\u00e9-3 alone")
    check_equal(state["filter"], "CAF", "filter field text")
    check_equal(state["status"][1], "1 of 4 shown", "count while filtered")
    check_equal(state["selected"], -1, "selection of a row filtered out")
    window.xdotool("key", "Escape")
    state = window.wait(lambda s: s["filter"] is None, "Esc to close the filter")
    check_equal(state["rows"], [RACK, WEB, CAFE, DUP], "rows after the filter closed")
    check_equal(state["status"][1], "4 appliances", "count after the filter closed")


def check_copy(window):
    window.probe("select", "2")
    window.keys("ctrl+c")
    clip = wait_for(lambda: (lambda c: c["text"] == "\t".join(CAFE) and c)(window.clipboard()),
                    "the copied row's text")
    cells = "".join(f"<td>{cell}</td>" for cell in CAFE)
    heads = "".join(f"<th>{title}</th>" for title in COLUMNS)
    check_equal(html_fragment(clip["html"]), f"<table><tr>{heads}</tr><tr>{cells}</tr></table>",
                "copied row's HTML")
    for keys, text in [("ctrl+shift+c", "10.77.0.23"), ("ctrl+shift+m", "02-00-5E-00-53-01")]:
        window.keys(keys)
        clip = wait_for(lambda: (lambda c: c["text"] == text and c)(window.clipboard()),
                        f"{keys} to copy {text}")
        check_equal(clip["html"], None, f"HTML after {keys}")


def dialog_open(wine, title):
    search = ["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]
    return subprocess.run(search, env=wine.env, capture_output=True).returncode == 0


def check_export(window):
    # A folder of its own, emptied of earlier runs' files (the prefix is kept between runs).
    folder = os.path.join(os.environ["WINEPREFIX"], "drive_c", EXPORT_FOLDER)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, expected in [("table.csv", expected_csv), ("table.json", expected_json)]:
        window.keys("ctrl+e")
        wait_for(lambda: dialog_open(window.wine, "Export"), "the save dialog")
        window.type(f"C:\\{EXPORT_FOLDER}\\{name}")
        window.xdotool("key", "Return")
        path = os.path.join(folder, name)
        # The file comes whole or not at all: it is moved into place.
        wait_for(lambda: not dialog_open(window.wine, "Export") and os.path.exists(path),
                 f"the dialog to close and {name} to be written")
        with open(path, "rb") as written:
            check_equal(written.read(), expected([RACK, WEB, CAFE, DUP]), f"{name} contents")
    check_equal(sorted(os.listdir(folder)), ["table.csv", "table.json"],
                "files in the export folder (no temporary left)")


def reg(wine, *argv):
    result = subprocess.run(wine.lab.command("b", WINE, "reg", *argv), env=wine.env,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
    return result.returncode, result.stdout.decode("latin-1")


def forget_settings(wine):
    """Deletes the user's settings of earlier runs. It is wine's first program here: the services
    it starts inherit its output, so its output is not waited for."""
    for key in (CARD_KEY, EXPORT_KEY):
        subprocess.run(wine.lab.command("b", WINE, "reg", "delete", key, "/f"), env=wine.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=TIMEOUT)


def excluded_cards(wine):
    """The excluded cards as the registry holds them; None when the value is not set."""
    status, output = reg(wine, "query", CARD_KEY, "/v", "ExcludedInterfaces")
    for line in output.splitlines() if status == 0 else []:
        fields = line.split(None, 2)
        if fields[:2] == ["ExcludedInterfaces", "REG_MULTI_SZ"]:
            return fields[2].split("\\0") if len(fields) == 3 else []
    return None


def toggle_first_card(window):
    """Actions > Interfaces > the first card, by keyboard."""
    window.keys("alt")
    # One key at a time: each opens a menu that the next one needs.
    for key in ("Down", "i", "Return"):
        window.xdotool("key", key)


def check_interfaces(lab, wine, sim, program):
    # Excluding the lab's card is kept in HKCU, and the next start sends no request at all.
    window = Window(wine)
    toggle_first_card(window)
    wait_for(lambda: excluded_cards(wine) == ["lab-b"], "lab-b excluded in the registry")
    window.probe("close")
    check_equal(program.wait(timeout=TIMEOUT), 0, "exit status after closing")
    program = wine.start(lab.client)
    try:
        window.wait(lambda s: s["found"], "the window of the second start")
        # Including it again (the entry is checked off now) removes the value; Rescan then sends
        # the request: the only one since the first start's.
        toggle_first_card(window)
        wait_for(lambda: excluded_cards(wine) is None, "the exclusion removed from the registry")
        window.keys("F5")
        wait_for(lambda: len(sim.from_client()) >= 2, "Rescan's request")
        check_equal(sim.from_client(), [REQUEST, REQUEST],
                    "requests: the first start's and Rescan's (none from the second start)")
        window.probe("close")
        check_equal(program.wait(timeout=TIMEOUT), 0, "exit status after closing")
    finally:
        if program.poll() is None:
            program.kill()


def scenario_table(lab, probe):
    argv = [arg for line in [*APPLIANCES, CLASH] for arg in ("--appliance", line)]
    with Simulator(lab, "--delay-ms", DELAY_MS, *argv) as sim, Wine(lab, probe) as wine:
        forget_settings(wine)
        program = wine.start(lab.client)
        try:
            wait_for(lambda: sim.from_client() == [REQUEST], "the start-up request")
            window = Window(wine)
            check_sort_and_selection(window)
            check_marks(window)
            check_filter(window)
            check_copy(window)
            check_export(window)
            check_equal(sim.from_client(), [REQUEST], "requests sent")
            check_interfaces(lab, wine, sim, program)
        finally:
            if program.poll() is None:
                program.kill()


def main():
    args = lab_arguments(__doc__)
    return run_scenario("windows-table", args.sim, args.app,
                        lambda lab: scenario_table(lab, args.probe), prefix="win-table-test-")


if __name__ == "__main__":
    sys.exit(main())
