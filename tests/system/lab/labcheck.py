"""What the lab's test scripts share: failures with a readable diff and the simulator's log."""

import json
import os


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    check(actual == expected, f"{what}:\n  expected {expected!r}\n  actual   {actual!r}")


def read_log(path):
    """The simulator's JSON log lines written so far (a line still being written is left out)."""
    if not os.path.exists(path):
        return []
    with open(path) as log:
        return [json.loads(line) for line in log if line.endswith("\n")]
