# SPDX-License-Identifier: MIT
"""Hides the same payload with every tool in every carrier, runs the attacks, prints tables.

  compare.py CARRIERS WORK [--zorvane PATH] [--rates 0.1,0.2] [--limit 10] [--skip-blockiness]

CARRIERS is what carriers.py made (the first --limit of each kind are used). A payload rate r means r bits of secret per
sample (BMP and PNG: each colour value of each pixel; WAV: each sample) or per
non-zero AC coefficient of all components (JPEG): the secret is floor(r * count / 8)
random bytes, the same bytes for every tool. Beside the tools, "lsb-replacement"
(BMP, PNG, WAV) is the naive method done here as a yardstick: the secret's bits
replace the least significant bits of as many samples chosen at random. Tools that are missing are skipped and
named; a tool that refuses a secret is counted and named too.

For every carrier kind, tool and rate the table gives each attack's mean value and
its AUC against the untouched carriers: the chance that the tool's file scores as
more suspicious than an untouched one (0.5: the attack cannot tell them apart; 1.0:
it always can), and how many of the tool's files score above every untouched
carrier. Results also go to WORK/results.json. Secrets and outputs already in WORK
from an earlier run are used again (steghide needs minutes per picture); remove
WORK for a fresh run.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

import numpy as np
import scipy.io.wavfile
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import attacks  # noqa: E402

PASSWORD = "sturdy-Quokka-lantern-4817-orbit"
KINDS = {
    "bmp": ["lsb-replacement", "steghide", "zorvane"],
    "png": ["lsb-replacement", "zorvane"],
    "wav": ["lsb-replacement", "steghide", "zorvane"],
    "jpg": ["steghide", "outguess", "zorvane"],
}
DETECTORS = {
    "bmp": ["chi_square", "rs", "spa"],
    "png": ["chi_square", "rs", "spa"],
    "wav": ["chi_square", "rs", "spa"],
    "jpg": ["chi_square", "calib_f5", "calib_dist", "blockiness"],
}


def sample_count(path):
    if path.endswith(".jpg"):
        return attacks.JpegCoefficients(path, attacks.jpeg_helper()).nonzero_ac()
    return int(sum(p.size for p in attacks.read_planes(path)))


def replace_lsb(secret, carrier, target):
    """The naive method, as a yardstick: the secret's bits replace the least
    significant bits of as many samples, chosen at random."""
    with open(secret, "rb") as f:
        bits = np.unpackbits(np.frombuffer(f.read(), dtype=np.uint8)).astype(np.int64)
    rng = np.random.default_rng()
    if carrier.endswith(".wav"):
        rate, data = scipy.io.wavfile.read(carrier)
        flat = data.reshape(-1).astype(np.int64)
    else:
        with Image.open(carrier) as image:
            mode = image.mode
            data = np.asarray(image)
        flat = data.reshape(-1).astype(np.int64)
    chosen = rng.choice(flat.size, size=bits.size, replace=False)
    flat[chosen] = (flat[chosen] & ~1) | bits
    changed = flat.astype(data.dtype).reshape(data.shape)
    if carrier.endswith(".wav"):
        scipy.io.wavfile.write(target, rate, changed)
    else:
        Image.fromarray(changed, mode).save(target)


def zorvane_capacity(zorvane, carrier, rate):
    result = subprocess.run([zorvane, "info", "--capacity", "--payload", f"{rate}", carrier],
                            capture_output=True, text=True, stdin=subprocess.DEVNULL)
    match = re.search(r"(\d+) bytes", result.stdout)
    return int(match.group(1)) if result.returncode == 0 and match else None


def zorvane_secret(zorvane, carrier, secret, rate):
    """zorvane-cli always fills its whole capacity at the payload asked for (1/w bits
    per sample, the code's width w), sealing header and name included. Its secret is
    the common one, cut to that capacity when the header and name do not leave room."""
    with open(secret, "rb") as f:
        data = f.read()
    capacity = zorvane_capacity(zorvane, carrier, rate)
    path = secret[: -len(".bin")] + "-z.bin"
    if capacity is not None:
        data = data[: max(capacity - len(os.path.basename(path)), 0)]
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.write(data)
    return path, len(data)


def embed_command(tool, secret, carrier, target, password_file, zorvane, rate=None):
    if tool == "steghide":
        return ["steghide", "embed", "-cf", carrier, "-ef", secret, "-sf", target,
                "-p", PASSWORD, "-Z", "-f", "-q"]
    if tool == "outguess":
        return ["outguess", "-k", PASSWORD, "-d", secret, carrier, target]
    payload = ["--payload", f"{rate}"] if rate else []
    return [zorvane, "hide", "--embed", *payload, secret, carrier, target,
            "--password-file", password_file, "--force", "--quiet"]


def extract_command(tool, target, out, password_file, zorvane):
    if tool == "steghide":
        return ["steghide", "extract", "-sf", target, "-xf", out, "-p", PASSWORD, "-f", "-q"]
    if tool == "outguess":
        return ["outguess", "-k", PASSWORD, "-r", target, out]
    return [zorvane, "unhide", "--embed", target, "-o", out, "--password-file", password_file, "--force"]


def available_tools(zorvane):
    tools = {}
    for tool in ("steghide", "outguess"):
        tools[tool] = shutil.which(tool) is not None
    tools["zorvane"] = bool(zorvane) and os.access(zorvane, os.X_OK)
    tools["lsb-replacement"] = True
    return tools


def password_file(work):
    path = os.path.join(work, "password")
    with open(path, "w") as f:
        f.write(PASSWORD + "\n")
    os.chmod(path, 0o600)
    return path


def _analyse(args):
    path, with_blockiness = args
    try:
        return path, attacks.analyse(path, with_blockiness)
    except Exception as error:  # one unreadable output must not stop the run
        return path, {"error": str(error)}


def auc(stego, cover, higher_is_suspicious=True):
    stego = np.array([v for v in stego if np.isfinite(v)])
    cover = np.array([v for v in cover if np.isfinite(v)])
    if stego.size == 0 or cover.size == 0:
        return float("nan")
    if not higher_is_suspicious:
        stego, cover = -stego, -cover
    greater = (stego[:, None] > cover[None, :]).sum()
    ties = (stego[:, None] == cover[None, :]).sum()
    return float((greater + 0.5 * ties) / (stego.size * cover.size))


def run(carriers, work, zorvane, rates, with_blockiness, limit):
    os.makedirs(work, exist_ok=True)
    tools = available_tools(zorvane)
    for tool, present in tools.items():
        if not present and tool != "lsb-replacement":
            print(f"skipped: {tool} is not installed" if tool != "zorvane"
                  else "skipped: zorvane (no zorvane-cli with hide --embed given)", file=sys.stderr)
    pw = password_file(work)
    jobs, refused, outputs, embeddings, sizes = [], {}, {}, [], {}
    for kind, kind_tools in KINDS.items():
        folder = os.path.join(carriers, kind)
        for name in sorted(os.listdir(folder))[:limit]:
            carrier = os.path.join(folder, name)
            jobs.append(carrier)
            outputs[(kind, "untouched", 0.0, name)] = carrier
            count = sample_count(carrier)
            for rate in rates:
                size = int(rate * count / 8)
                secret = os.path.join(work, "secrets", f"{name}-{rate}.bin")
                os.makedirs(os.path.dirname(secret), exist_ok=True)
                if not os.path.exists(secret):
                    with open(secret, "wb") as f:
                        f.write(os.urandom(size))
                for tool in kind_tools:
                    if not tools[tool]:
                        continue
                    target = os.path.join(work, tool, f"{rate}", name)
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    tool_secret, tool_size = secret, size
                    if tool == "zorvane":
                        tool_secret, tool_size = zorvane_secret(zorvane, carrier, secret, rate)
                    embeddings.append((kind, tool, rate, name, tool_size, tool_secret, carrier, target))

    def embed(job):
        kind, tool, rate, name, size, secret, carrier, target = job
        if os.path.exists(target):
            return job, subprocess.CompletedProcess([], 0, "", "")
        if tool == "lsb-replacement":
            replace_lsb(secret, carrier, target)
            return job, subprocess.CompletedProcess([], 0, "", "")
        result = subprocess.run(embed_command(tool, secret, carrier, target, pw, zorvane, rate),
                                capture_output=True, text=True, stdin=subprocess.DEVNULL)
        print(f"embedded {tool} {kind}/{name} at {rate}: status {result.returncode}", file=sys.stderr)
        return job, result

    # steghide takes minutes for one picture on a loaded machine: run a few at once,
    # but one carrier's payloads one after the other (zorvane-cli locks the carrier).
    per_carrier = {}
    for job in embeddings:
        per_carrier.setdefault((job[1], job[6]), []).append(job)

    def embed_all(jobs_of_carrier):
        return [embed(job) for job in jobs_of_carrier]

    with ThreadPoolExecutor(max_workers=3) as pool:
        done = [pair for group in pool.map(embed_all, per_carrier.values()) for pair in group]
        for job, result in done:
            kind, tool, rate, name, size, _, _, target = job
            if result.returncode != 0 or not os.path.exists(target):
                refused.setdefault(f"{kind} {tool} {rate}", []).append(
                    f"{name} ({size} bytes): {(result.stderr or result.stdout).strip()[:160]}")
                continue
            outputs[(kind, tool, rate, name)] = target
            sizes[(kind, tool, rate, name)] = size
            jobs.append(target)

    with ProcessPoolExecutor(max_workers=2) as pool:
        scores = dict(pool.map(_analyse, [(path, with_blockiness) for path in jobs]))

    results = []
    for (kind, tool, rate, name), path in outputs.items():
        results.append({"kind": kind, "tool": tool, "rate": rate, "carrier": name,
                        "secret_bytes": sizes.get((kind, tool, rate, name), 0), **scores[path]})
    with open(os.path.join(work, "results.json"), "w") as f:
        json.dump({"results": results, "refused": refused}, f, indent=1)
    print_tables(results, refused, rates)


def print_tables(results, refused, rates):
    for kind, detectors in DETECTORS.items():
        rows = [r for r in results if r["kind"] == kind]
        if not rows:
            continue
        detectors = [d for d in detectors if any(d in r for r in rows)]
        cover = {d: [r[d] for r in rows if r["tool"] == "untouched" and d in r] for d in detectors}
        print(f"\n{kind.upper()} ({len(cover[detectors[0]])} carriers): mean value, AUC against the "
              f"untouched carriers, files above every untouched one\n")
        print("| tool | payload | files | secret bytes | " + " | ".join(detectors) + " |")
        print("| --- | --- | --- | --- |" + " --- |" * len(detectors))
        groups = sorted({(r["tool"], r["rate"]) for r in rows},
                        key=lambda g: (g[0] != "untouched", g[0], g[1]))
        for tool, rate in groups:
            group = [r for r in rows if r["tool"] == tool and r["rate"] == rate]
            cells = []
            for d in detectors:
                values = [r[d] for r in group if d in r and np.isfinite(r[d])]
                if not values:
                    cells.append("n/a")
                    continue
                mean = float(np.mean(values))
                if tool == "untouched":
                    cells.append(f"{mean:.3f} (max {max(cover[d]):.3f})")
                    continue
                above = sum(v > max(cover[d]) for v in values)
                cells.append(f"{mean:.3f} / {auc(values, cover[d]):.2f} / {above}")
            payload = "-" if tool == "untouched" else f"{rate}"
            secret = "-" if tool == "untouched" else f"{np.mean([r['secret_bytes'] for r in group]):,.0f}"
            print(f"| {tool} | {payload} | {len(group)} | {secret} | " + " | ".join(cells) + " |")
    for key, reasons in refused.items():
        print(f"\nrefused ({key}): {len(reasons)} file(s); first: {reasons[0]}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("carriers")
    parser.add_argument("work")
    parser.add_argument("--zorvane", default="")
    parser.add_argument("--rates", default="0.1,0.2")
    parser.add_argument("--skip-blockiness", action="store_true")
    parser.add_argument("--limit", type=int, default=10, help="carriers of each kind")
    args = parser.parse_args()
    rates = [float(r) for r in args.rates.split(",")]
    run(args.carriers, args.work, args.zorvane, rates, not args.skip_blockiness, args.limit)


if __name__ == "__main__":
    main()
