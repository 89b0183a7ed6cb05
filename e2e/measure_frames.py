"""Measures what a player gets from the real game under Xvfb: frames a second, the time from
a click on Play to the first game frame, and resident memory in the menu and in a game. Not a
test (speed is measured, not asserted); run it from the repository root:

    python3 e2e/measure_frames.py --size 1920x1080 build/mirelock [other/build/mirelock ...]
    python3 e2e/measure_frames.py --size 3840x2160 --scale 1 --scale 2 build/mirelock

With --scale, each binary runs at each of the view scales given, one after the other within a
run, so that the two are measured side by side under the same load. With --without-music, each
binary runs with its music and then without (from a copy of the assets that has no music
folder), side by side in the same way:

    python3 e2e/measure_frames.py --without-music --runs 3 build/mirelock

The game plays into OpenAL Soft's wave writer (to /dev/null), so it mixes as on a sound card.

Every flip of the game is logged by build/libmirelock_flip_log.so, preloaded into it, with
the monotonic clock this script reads too. The player stands still in the world of seed 1.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

from project import copy_assets
from recognise import centre, looks_like_menu, menu_buttons
from session import Session


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    """User and system time of a process and its threads so far."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def flips(path):
    """The monotonic time of each flip (each line's first field)."""
    with open(path) as log:
        return [float(line.split()[0]) for line in log if line.strip()]


def measure(binary, width, height, seconds, flip_log_library, scale=None, cwd=None):
    with tempfile.NamedTemporaryFile(suffix=".log") as log:
        env = {"LD_PRELOAD": flip_log_library, "MIRELOCK_FLIP_LOG": log.name}
        args = ["--seed", "1"] + (["--scale", scale] if scale else [])
        with Session(width, height, binary=binary, args=args, env=env, cwd=cwd) as game:
            game.wait_screen(looks_like_menu(width, height), timeout=20)
            time.sleep(1)
            menu_kib = resident_kib(game.game.pid)
            clicked = time.monotonic()
            game.click(*centre(menu_buttons(width, height)[0]))
            # No screenshot from the click to the end of the timing: grabbing the screen costs
            # the machine more than a frame. The game's flips say when its frames came.
            time.sleep(2)
            processes = (game.game.pid, game.server.process.pid)
            cpu_before = [cpu_seconds(pid) for pid in processes]
            began = time.monotonic()
            time.sleep(seconds)
            ended = time.monotonic()
            cpu = [cpu_seconds(pid) - before for pid, before in zip(processes, cpu_before)]
            game_kib = resident_kib(game.game.pid)
            menu = looks_like_menu(width, height)
            if menu(game.grab()):
                raise RuntimeError("%s: the click on Play did not start a game" % binary)
            game.exit_by_escape()
        times = flips(log.name)
    counted = [t for t in times if began < t <= ended]
    # The click reaches the game within a frame or two, and the frame that built the world is
    # the longest of the half second after it; later waits are not Play's (see longest_gap).
    after_click = [t for t in times if t <= clicked][-1:] + [
        t for t in times if clicked < t <= clicked + 0.5]
    start_gap = max(b - a for a, b in zip(after_click, after_click[1:])) if after_click else 0
    gaps = [b - a for a, b in zip(counted, counted[1:])]
    return {
        "fps": len(counted) / (ended - began),
        # An ordinary frame: the median time between two flips of the game being played.
        "frame_ms": 1000 * statistics.median(gaps) if gaps else 0,
        # The CPU a frame costs, in the game (with its rendering threads) and in the X server.
        "game_cpu_ms": 1000 * cpu[0] / max(1, len(counted)),
        "server_cpu_ms": 1000 * cpu[1] / max(1, len(counted)),
        "load": os.getloadavg()[0],
        "play_to_first_frame_ms": start_gap * 1000,
        # The longest wait between two flips of the game being timed.
        "longest_gap_ms": 1000 * max(gaps) if gaps else 0,
        "menu_mib": menu_kib / 1024.0,
        "game_mib": game_kib / 1024.0,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--flip-log", default="build/libmirelock_flip_log.so")
    parser.add_argument("--scale", action="append",
                        help="a view scale (1 to 4 or auto) to run each binary at; repeatable")
    parser.add_argument("--without-music", action="store_true",
                        help="run each binary without its music too, side by side")
    args = parser.parse_args()
    silent = tempfile.TemporaryDirectory()
    copy_assets(silent.name)
    shutil.rmtree(os.path.join(silent.name, "assets", "music"))
    musics = [None, silent.name] if args.without_music else [None]
    width, height = (int(v) for v in args.size.split("x"))
    library = os.path.abspath(args.flip_log)
    for run in range(args.runs):
        for binary, scale, cwd in [(b, s, c) for b in args.binaries for s in args.scale or [None]
                                   for c in musics]:
            result = measure(os.path.abspath(binary), width, height, args.seconds, library, scale,
                             cwd)
            label = binary + (" --scale " + scale if scale else "") + (
                " without music" if cwd else " with music" if args.without_music else "")
            print("%s %dx%d run %d: %.1f frames/s (CPU a frame: %.1f ms game, %.1f ms X server), "
                  "Play to first frame %.0f ms (%.1f ordinary frames of %.1f ms, the longest "
                  "%.0f ms), resident "
                  "%.1f MiB in the menu, %.1f MiB in a game (+%.1f), load %.1f" %
                  (label, width, height, run + 1, result["fps"], result["game_cpu_ms"],
                   result["server_cpu_ms"], result["play_to_first_frame_ms"],
                   result["play_to_first_frame_ms"] / max(result["frame_ms"], 1e-9),
                   result["frame_ms"], result["longest_gap_ms"], result["menu_mib"], result["game_mib"],
                   result["game_mib"] - result["menu_mib"], result["load"]))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
