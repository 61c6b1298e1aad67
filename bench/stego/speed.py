# SPDX-License-Identifier: MIT
"""Capacity of every carrier for every tool, and embedding and extraction speed on the
12-megapixel picture and the 10-minute WAV, all tools in one run.

  speed.py CARRIERS WORK [--zorvane PATH] [--secret-kib 16] [--limit 10]
           [--skip-speed] [--skip-capacity]

Speed: the same random secret (16 KiB by default: steghide, outguess and zorvane's
default payload all take it in the 12-megapixel JPEG) is hidden in the large
carriers by each tool and taken out again; the table gives wall-clock and processor time
(the tool's process and its children) of each step, and checks that what came out
is the secret. Capacity: steghide's own figure (`steghide info`), outguess's limit
(half the bits it finds usable; it refuses more before embedding) and
`zorvane-cli info --capacity`, in bytes and in bits per sample (per non-zero AC
coefficient for JPEG).
"""

import argparse
import os
import re
import resource
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import attacks  # noqa: E402
import compare  # noqa: E402

LARGE = {"12mp.bmp": "bmp", "12mp.png": "png", "12mp.jpg": "jpg", "10min.wav": "wav"}


def timed(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    result = subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return result, wall, cpu


def capacity(tool, carrier, work, zorvane, pw):
    """Bytes the tool can hide in carrier, or None when it cannot say."""
    if tool == "steghide":
        out = subprocess.run(["steghide", "info", "-p", "x", carrier], capture_output=True, text=True,
                             stdin=subprocess.DEVNULL).stdout
        match = re.search(r"capacity:\s*([\d.]+)\s*(Byte|KB|MB)", out)
        if not match:
            return None
        scale = {"Byte": 1, "KB": 1024, "MB": 1024 * 1024}[match.group(2)]
        return int(float(match.group(1)) * scale)
    if tool == "outguess":
        return attacks.outguess_capacity_bits(carrier, work) // 8
    result = subprocess.run([zorvane, "info", "--capacity", carrier], capture_output=True, text=True,
                            stdin=subprocess.DEVNULL)
    text = result.stdout + result.stderr
    match = re.search(r"(\d[\d,]*)\s*bytes", text) or re.search(r"(\d[\d,]*)", text)
    return int(match.group(1).replace(",", "")) if result.returncode == 0 and match else None


def capacities(carriers, work, zorvane, tools, limit, pw):
    print("\nCapacity (bytes; bits per sample or per non-zero AC coefficient in brackets)\n")
    print("| carriers | samples | steghide | outguess | zorvane |")
    print("| --- | --- | --- | --- | --- |")
    sets = [(kind, [os.path.join(carriers, kind, n) for n in sorted(os.listdir(os.path.join(carriers, kind)))[:limit]])
            for kind in compare.KINDS]
    sets += [(name, [os.path.join(carriers, "large", name)]) for name in LARGE]
    for label, files in sets:
        kind = LARGE.get(label, label)
        counts = [compare.sample_count(f) for f in files]
        cells = []
        for tool in ("steghide", "outguess", "zorvane"):
            if tool not in compare.KINDS[kind]:
                cells.append("-")
                continue
            if not tools[tool]:
                cells.append("not installed")
                continue
            values = [capacity(tool, f, work, zorvane, pw) for f in files]
            if any(v is None for v in values):
                cells.append("n/a")
                continue
            rate = np.mean([8 * v / c for v, c in zip(values, counts)])
            cells.append(f"{np.mean(values):,.0f} ({rate:.3f})")
        what = f"{len(files)} {label.upper()}, mean" if len(files) > 1 else label
        print(f"| {what} | {np.mean(counts):,.0f} | " + " | ".join(cells) + " |")


def speeds(carriers, work, zorvane, tools, secret_kib, pw):
    secret = os.path.join(work, "speed-secret.bin")
    with open(secret, "wb") as f:
        f.write(os.urandom(secret_kib * 1024))
    with open(secret, "rb") as f:
        expected = f.read()
    print(f"\nSpeed: a {secret_kib} KiB secret (seconds; wall clock / processor)\n")
    print("| carrier | tool | embed wall | embed CPU | extract wall | extract CPU | secret back |")
    print("| --- | --- | --- | --- | --- | --- | --- |")
    for name, kind in LARGE.items():
        carrier = os.path.join(carriers, "large", name)
        for tool in compare.KINDS[kind]:
            if tool == "lsb-replacement":
                continue
            if not tools[tool]:
                print(f"| {name} | {tool} | skipped: not installed | | | | |")
                continue
            target = os.path.join(work, "speed", tool, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            result, embed_wall, embed_cpu = timed(compare.embed_command(tool, secret, carrier, target, pw, zorvane))
            if result.returncode != 0:
                reason = (result.stderr or result.stdout).strip().splitlines()[-1:] or ["no message"]
                print(f"| {name} | {tool} | refused: {reason[0][:80]} | | | | |")
                continue
            out = target + ".out"
            result, extract_wall, extract_cpu = timed(compare.extract_command(tool, target, out, pw, zorvane))
            back = result.returncode == 0 and os.path.exists(out) and open(out, "rb").read() == expected
            print(f"| {name} | {tool} | {embed_wall:.2f} | {embed_cpu:.2f} | {extract_wall:.2f} | "
                  f"{extract_cpu:.2f} | {'yes' if back else 'NO'} |")
            for path in (target, out):
                if os.path.exists(path):
                    os.remove(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("carriers")
    parser.add_argument("work")
    parser.add_argument("--zorvane", default="")
    parser.add_argument("--secret-kib", type=int, default=16)
    parser.add_argument("--limit", type=int, default=10)
    parser.add_argument("--skip-capacity", action="store_true")
    parser.add_argument("--skip-speed", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    tools = compare.available_tools(args.zorvane)
    pw = compare.password_file(args.work)
    if not args.skip_speed:
        speeds(args.carriers, args.work, args.zorvane, tools, args.secret_kib, pw)
    if not args.skip_capacity:
        capacities(args.carriers, args.work, args.zorvane, tools, args.limit, pw)


if __name__ == "__main__":
    main()
