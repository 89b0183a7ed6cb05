"""Measures the time from launch to the first frame on the screen, the game's first menu frame
against the floor program's (tools/startup_floor.cpp: the same frameless, desktop-sized
display, the font loaded once, a line of text, a flip), side by side in one Xvfb screen. Not a
test (speed is measured, not asserted); run it from the repository root:

    /usr/bin/python3 e2e/measure_startup.py --size 1920x1080 --runs 5 build/mirelock [...]

Each program's flips are logged by build/libmirelock_flip_log.so, preloaded into it: the
monotonic time of the flip, which this script reads too, and the CPU time the process had
used by then. No screenshot is taken. Each run launches the floor, then each game, in turn,
cold (an empty shader cache folder of the renderer's own for each launch) and warm (a folder
filled by one launch before the runs); a ratio is a game's time over the floor's of the same
run and temperature.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from sound import openal_wave_env
from xserver import XServer

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def first_flip(path, process, timeout):
    """(monotonic time, process CPU seconds) of the program's first flip."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        with open(path) as log:
            line = log.readline()
        if line.endswith("\n"):
            wall, cpu = (float(value) for value in line.split())
            return wall, cpu
        if process.poll() is not None:
            raise RuntimeError("ended with status %d before its first frame" % process.returncode)
        time.sleep(0.002)
    raise RuntimeError("no frame within %.0f s" % timeout)


def launch(command, server, env, folder):
    """Seconds from launch to the first flip, and the CPU seconds used by then."""
    log = os.path.join(folder, "flips.log")
    open(log, "w").close()
    env = server.env(**dict(env, MIRELOCK_FLIP_LOG=log))
    launched = time.monotonic()
    process = subprocess.Popen(command, cwd=REPOSITORY, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        wall, cpu = first_flip(log, process, 60)
    finally:
        process.kill()
        process.wait()
    return wall - launched, cpu


class Program:
    def __init__(self, name, command, env, root):
        self.name = name
        self.command = command
        self.env = env
        self.folder = tempfile.mkdtemp(dir=root)
        self.warm_cache = os.path.join(self.folder, "warm-cache")
        self.times = {"cold": [], "warm": []}

    def environment(self, cache, library):
        env = dict(self.env)
        env.update(openal_wave_env(self.folder, os.devnull))
        env.update({"LD_PRELOAD": library, "MESA_SHADER_CACHE_DIR": cache,
                    "XDG_CONFIG_HOME": os.path.join(self.folder, "config"),
                    "XDG_DATA_HOME": os.path.join(self.folder, "data")})
        return env

    def run(self, server, temperature, library):
        cache = self.warm_cache
        if temperature == "cold":
            cache = os.path.join(self.folder, "cold-cache")
            shutil.rmtree(cache, ignore_errors=True)
        result = launch(self.command, server, self.environment(cache, library), self.folder)
        self.times[temperature].append(result)
        return result


def median_ms(values):
    return 1000 * statistics.median(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binaries", nargs="+")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build", default="build",
                        help="the folder holding the floor program and the flip log library")
    parser.add_argument("--with-cache", action="store_true",
                        help="also launch each game with MESA_SHADER_CACHE_DISABLE=false"
                        " (for builds that turn the cache off themselves)")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    library = os.path.abspath(os.path.join(args.build, "libmirelock_flip_log.so"))
    floor = os.path.abspath(os.path.join(args.build, "mirelock-startup-floor"))
    root = tempfile.mkdtemp(prefix="mirelock-startup-")
    try:
        programs = [Program("floor", [floor], {}, root)]
        for binary in args.binaries:
            programs.append(Program(binary, [os.path.abspath(binary)], {}, root))
            if args.with_cache:
                programs.append(Program(binary + " (cache allowed)", [os.path.abspath(binary)],
                                        {"MESA_SHADER_CACHE_DISABLE": "false"}, root))
        with XServer(width, height) as server:
            for program in programs:
                program.run(server, "warm", library)  # fills the warm cache
                program.times["warm"].clear()
            loads = [os.getloadavg()[0]]
            for run in range(args.runs):
                for temperature in ("cold", "warm"):
                    for program in programs:
                        wall, cpu = program.run(server, temperature, library)
                        print("run %d %s %s: %.0f ms to the first frame, %.0f ms CPU" %
                              (run + 1, temperature, program.name, 1000 * wall, 1000 * cpu))
                        sys.stdout.flush()
                loads.append(os.getloadavg()[0])
        print("\n%dx%d, %d runs, load (1 min) %.1f to %.1f, %s" %
              (width, height, args.runs, min(loads), max(loads),
               time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())))
        floor_times = programs[0].times
        for program in programs:
            for temperature in ("cold", "warm"):
                times = program.times[temperature]
                walls = [wall for wall, _ in times]
                cpus = [cpu for _, cpu in times]
                line = "%-40s %s: median %.0f ms (%.0f to %.0f), CPU %.0f ms" % (
                    program.name, temperature, median_ms(walls), 1000 * min(walls),
                    1000 * max(walls), median_ms(cpus))
                if program is not programs[0]:
                    pairs = list(zip(times, floor_times[temperature]))
                    wall_ratios = [game[0] / base[0] for game, base in pairs]
                    cpu_ratios = [game[1] / base[1] for game, base in pairs]
                    line += "; over the floor: %.2fx (%.2f to %.2f), CPU %.2fx" % (
                        statistics.median(wall_ratios), min(wall_ratios), max(wall_ratios),
                        statistics.median(cpu_ratios))
                print(line)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
