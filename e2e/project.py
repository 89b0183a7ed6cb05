"""The program under test and the repository around it: where the game binary, its assets
and the screenshots are, the project's version, and running the game without a session.

Run the tests from the repository root with MIRELOCK_BIN set to the game binary and
MIRELOCK_SHOTS to a folder for screenshots (created when missing).
"""

import os
import re
import shutil
import subprocess
import tempfile


def game_binary():
    path = os.environ.get("MIRELOCK_BIN")
    if not path:
        raise RuntimeError("set MIRELOCK_BIN to the game binary")
    return os.path.abspath(path)


def shots_dir():
    path = os.environ.get("MIRELOCK_SHOTS") or os.path.join(tempfile.gettempdir(),
                                                            "mirelock-shots")
    os.makedirs(path, exist_ok=True)
    return path


def asset_path(*parts):
    """A file of the repository's assets folder, e.g. asset_path("textures", "dirt.png")."""
    return os.path.join(os.getcwd(), "assets", *parts)


def copy_assets(destination):
    """Copies the repository's assets folder into destination (a working directory)."""
    shutil.copytree(asset_path(), os.path.join(destination, "assets"))


def project_version():
    """The version CMakeLists.txt gives the project."""
    with open("CMakeLists.txt") as cmake:
        return re.search(r"project\(Mirelock VERSION ([0-9.]+)", cmake.read()).group(1)


def without_display():
    """This process's environment without DISPLAY."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    return env


def run_game(args=(), env=None, cwd=None, binary=None, timeout=20):
    """Runs the game (MIRELOCK_BIN unless binary is given) to its end, its output captured as
    text; raises subprocess.TimeoutExpired when it is still running after timeout seconds."""
    return subprocess.run([binary or game_binary()] + list(args), env=env, cwd=cwd,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=timeout)
