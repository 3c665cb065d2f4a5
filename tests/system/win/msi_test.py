#!/usr/bin/env python3
"""The Windows installer under wine: install, upgrades, a refused downgrade and uninstall.

    msi_test.py --packages BUILD/packaging/windows/packages.json --wine DIR --work DIR

Installs the cross build's MSI with `msiexec /i ... /qn` into a fresh wine prefix under --work,
then packages of the same source with a newer build number and a newer release (built by wixl as
the build does), each of which must replace the one before, then the first one again, which must
be refused; `msiexec /x` must then leave nothing. After each install: the two programs in Program
Files are the zip's, the installed console program runs, the Start-menu shortcut names the
program and the icon, and there is one uninstall entry with the version. Sends nothing on any network; run it
in a namespace of its own all the same.
"""

import argparse
import getpass
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lab"))
from labcheck import Failure, check, check_equal  # noqa: E402

TITLE = "Tolvarin Vantriel Discovery"
PROGRAMS = ["vantriel-discovery.exe", "vantriel-discovery-console.exe"]
INSTALL_DIR = "drive_c/Program Files/Vantriel Discovery"
# Windows puts a per-machine package's shortcut in the all-users Start menu; wine's installer puts
# it in the user's whatever the package says (ProgramMenuFolder is per user there). Either counts,
# never both.
SHORTCUTS = [
    f"drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/{TITLE}.lnk",
    f"drive_c/users/{getpass.getuser()}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/"
    f"{TITLE}.lnk",
]
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
SHORTCUT_KEY = r"HKLM\Software\Quorradine\Vantriel Discovery"


class Wine:
    """A fresh prefix with its own persistent server, removed afterwards."""

    def __init__(self, wine_dir, work):
        self.wine_dir = wine_dir
        self.prefix = os.path.join(work, "prefix")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")

    def __enter__(self):
        os.makedirs(self.prefix)
        subprocess.run([os.path.join(self.wine_dir, "wineserver64"), "-p"], env=self.env,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            check_equal(self.run("wineboot", "--init").returncode, 0, "wineboot --init")
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        server = os.path.join(self.wine_dir, "wineserver64")
        subprocess.run([server, "-k"], env=self.env)
        subprocess.run([server, "-w"], env=self.env)

    def run(self, *args):
        """The wine program's status and output. Its output goes through a file: the services
        it starts outlive it with its handles, so a pipe would never end."""
        with tempfile.TemporaryFile() as output:
            status = subprocess.run([os.path.join(self.wine_dir, "wine64"), *args],
                                    env=self.env, stdout=output, stderr=subprocess.DEVNULL,
                                    timeout=300).returncode
            output.seek(0)
            return subprocess.CompletedProcess(args, status, output.read())

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def msiexec(self, action, package):
        windows_path = "Z:" + package.replace("/", "\\")
        return self.run("msiexec", action, windows_path, "/qn").returncode

    def uninstall_entries(self):
        """{DisplayName: DisplayVersion} of every uninstall entry of ours."""
        query = self.run("reg", "query", UNINSTALL_KEY, "/s")
        check_equal(query.returncode, 0, "reg query of the uninstall entries")
        entries, name, version = [], None, None
        for line in query.stdout.decode("utf-8", "replace").splitlines() + [""]:
            if line.startswith("HKEY_"):
                entries.append((name, version))
                name = version = None
            fields = line.split(None, 2)
            if len(fields) == 3 and fields[0] == "DisplayName":
                name = fields[2]
            if len(fields) == 3 and fields[0] == "DisplayVersion":
                version = fields[2]
        entries.append((name, version))
        return [version for name, version in entries if name == TITLE]


def other_version(version, field):
    numbers = [int(n) for n in version.split(".")]
    numbers[field] += 1
    return ".".join(str(n) for n in numbers)


def build_msi(packages, version, output):
    subprocess.run([*packages["wixl"], "-D", f"Version={version}", "-o", output,
                    packages["wxs"]], cwd=packages["working_dir"], check=True,
                   capture_output=True)


def check_installed(wine, version, programs):
    for name, data in programs.items():
        path = wine.path(os.path.join(INSTALL_DIR, name))
        check(os.path.isfile(path), f"{version}: {name} not installed")
        with open(path, "rb") as installed:
            check(installed.read() == data, f"{version}: the installed {name} is not the zip's")
    listed = sorted(os.listdir(wine.path(INSTALL_DIR)))
    check_equal(listed, sorted(programs), f"{version}: the program folder")
    console = wine.run(wine.path(os.path.join(INSTALL_DIR, "vantriel-discovery-console.exe")),
                       "--version")
    check_equal(console.returncode, 0, f"{version}: the installed console program's status")
    check(console.stdout.startswith(TITLE.encode()),
          f"{version}: the installed console program's --version: {console.stdout!r}")
    shortcuts = [wine.path(path) for path in SHORTCUTS if os.path.isfile(wine.path(path))]
    check_equal(len(shortcuts), 1, f"{version}: Start-menu shortcuts in {SHORTCUTS}")
    with open(shortcuts[0], "rb") as link:
        shortcut = link.read()
    # A shell link holds its paths in the ANSI or the UTF-16 code page.
    for text, what in [("vantriel-discovery.exe", "lead to the program"),
                       ("AppIcon.ico", "show the package's icon")]:
        check(text.encode() in shortcut or text.encode("utf-16-le") in shortcut,
              f"{version}: the shortcut does not {what}")
    check_equal(wine.uninstall_entries(), [version], f"{version}: the uninstall entries")


def check_removed(wine):
    for path in [INSTALL_DIR, *SHORTCUTS]:
        check(not os.path.exists(wine.path(path)), f"left after uninstall: {path}")
    check_equal(wine.uninstall_entries(), [], "the uninstall entries after uninstall")
    check(wine.run("reg", "query", SHORTCUT_KEY).returncode != 0,
          f"left after uninstall: {SHORTCUT_KEY}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--packages", required=True, help="packages.json of the cross build")
    parser.add_argument("--wine", required=True, help="the folder of wine64 and wineserver64")
    parser.add_argument("--work", required=True, help="where the temporary prefix goes")
    args = parser.parse_args()
    with open(args.packages) as description:
        packages = json.load(description)
    with zipfile.ZipFile(packages["zip"]) as archive:
        programs = {os.path.basename(name): archive.read(name) for name in archive.namelist()}
    check_equal(sorted(programs), sorted(PROGRAMS), "the zip's programs")

    work = tempfile.mkdtemp(prefix="msi-test-", dir=args.work)
    try:
        base = packages["version"]
        next_build = other_version(base, 3)
        next_release = other_version(base, 2)
        upgrades = {}
        for version in [next_build, next_release]:
            upgrades[version] = os.path.join(work, f"upgrade-{version}.msi")
            build_msi(packages, version, upgrades[version])
        with Wine(args.wine, work) as wine:
            check_equal(wine.uninstall_entries(), [], "the uninstall entries of a fresh prefix")
            check_equal(wine.msiexec("/i", packages["msi"]), 0, f"install of {base}")
            check_installed(wine, base, programs)
            # A newer build number alone replaces the installed package, as a newer release does.
            for version, msi in upgrades.items():
                check_equal(wine.msiexec("/i", msi), 0, f"upgrade to {version}")
                check_installed(wine, version, programs)
            check(wine.msiexec("/i", packages["msi"]) != 0,
                  f"{base} was installed over {next_release}")
            check_installed(wine, next_release, programs)
            check_equal(wine.msiexec("/x", upgrades[next_release]), 0, "uninstall")
            check_removed(wine)
    except Failure as failure:
        print(f"msi_test: FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"msi_test: {base} installed, upgraded to {next_build} and {next_release}, the "
          "downgrade refused, uninstalled without a trace")
    return 0


if __name__ == "__main__":
    sys.exit(main())
