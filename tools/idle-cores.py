#!/usr/bin/env python3
"""Prints the CPU cores a program uses while it runs idle: its user + system time over a span of
wall time, after a warm-up, read from /proc (all its threads, Mesa's drawing threads included).
  tools/idle-cores.py [--warmup S] [--span S] -- COMMAND ...
Run it where the program can open a window (under xvfb-run on a machine with no display)."""
import os
import signal
import subprocess
import sys
import time


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main(argv):
    warmup, span = 2.0, 5.0
    while argv and argv[0] != "--":
        flag, value = argv[0], float(argv[1])
        if flag == "--warmup":
            warmup = value
        elif flag == "--span":
            span = value
        argv = argv[2:]
    command = argv[1:]
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(warmup)
        if child.poll() is not None:
            sys.exit(f"idle-cores: {command[0]} ended early ({child.returncode})")
        cpu0, wall0 = cpu_seconds(child.pid), time.monotonic()
        time.sleep(span)
        cpu1, wall1 = cpu_seconds(child.pid), time.monotonic()
    finally:
        child.send_signal(signal.SIGTERM)
        child.wait()
    print(f"{(cpu1 - cpu0) / (wall1 - wall0):.2f}")


if __name__ == "__main__":
    main(sys.argv[1:])
