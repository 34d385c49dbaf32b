#!/usr/bin/env python3
"""Starts a program, times it until a marker line on its error stream, then sums the proportional set size
(PSS) of it and its child processes after it has idled on the page. Prints: seconds pss_mb."""
import os, select, signal, subprocess, sys, time


def descendants(pid):
    children = []
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{tid}/children") as f:
                children += [int(c) for c in f.read().split()]
    except FileNotFoundError:
        pass
    return children + [d for c in children for d in descendants(c)]


def pss_kb(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            return next(int(line.split()[1]) for line in f if line.startswith("Pss:"))
    except (FileNotFoundError, StopIteration, ProcessLookupError):
        return 0


def main():
    marker, idle = sys.argv[1].encode(), float(sys.argv[2])
    command = sys.argv[3:]
    start = time.monotonic()
    process = subprocess.Popen(command, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, start_new_session=True)
    buffered, elapsed = b"", None
    try:
        while elapsed is None:
            ready, _, _ = select.select([process.stderr], [], [], 120)
            if not ready:
                raise SystemExit("no marker within 120 s")
            chunk = os.read(process.stderr.fileno(), 65536)
            if not chunk:
                raise SystemExit(f"ended before the marker: {buffered[-2000:].decode(errors='replace')}")
            buffered += chunk
            if marker in buffered:
                elapsed = time.monotonic() - start
        deadline = time.monotonic() + idle
        while time.monotonic() < deadline:  # keep draining the error stream while idling
            if select.select([process.stderr], [], [], 0.1)[0]:
                os.read(process.stderr.fileno(), 65536)
        pss = sum(pss_kb(p) for p in [process.pid] + descendants(process.pid))
        print(f"{elapsed:.3f} {pss / 1024:.1f}")
    finally:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait()


main()
