# SPDX-License-Identifier: MIT
"""Checks each attack on a case whose answer is known, so that its numbers mean something.

  validate.py CARRIERS

Samples: the least significant bit of a known share of the samples (chosen at
random) is replaced by a random bit, in three BMP pictures and three WAV
recordings. Chi-square must say p > 0.9 at 100 %. RS and SPA must rise above
their value for the untouched file by the share at 20 % and 50 %, within 0.06 for
pictures and 0.12 for the short recordings (the untouched value is the
estimator's own error on that file, up to 0.1 on them); at 100 % both must
exceed 0.8 (RS is known to go astray there).
JPEG: the coefficients of three pictures are changed in memory: LSB replacement of
every AC coefficient other than 0 and 1 (JSteg) must give chi-square p > 0.5; F5's
shrinkage (|x| - 1) of 50 % of the non-zero AC coefficients must raise calib_f5 by
0.5 within 0.15; +-1 changes of 10 % of all AC coefficients must raise calib_dist.
With outguess present, its own messages of 25 % and 75 % of its capacity must
raise the blockiness estimate in order, above the untouched picture.
Exits 1 when a check fails.
"""

import copy
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import attacks  # noqa: E402

RNG = np.random.default_rng(2003)
failures = []


def check(condition, text):
    print(("ok    " if condition else "FAIL  ") + text)
    if not condition:
        failures.append(text)


def replace_lsb(planes, share):
    changed = []
    for plane in planes:
        plane = plane.copy()
        chosen = RNG.random(plane.shape) < share
        bits = RNG.integers(0, 2, plane.shape)
        plane[chosen] = (plane[chosen] & ~1) | bits[chosen]
        changed.append(plane)
    return changed


def samples(carriers):
    files = sorted(os.listdir(os.path.join(carriers, "bmp")))[:3] + \
        sorted(os.listdir(os.path.join(carriers, "wav")))[:3]
    for name in files:
        path = os.path.join(carriers, name.rsplit(".", 1)[1], name)
        planes = attacks.read_planes(path)
        untouched = None
        for share in (0.0, 0.2, 0.5, 1.0):
            stego = replace_lsb(planes, share) if share else planes
            chi = attacks.chi_square(np.concatenate([p.ravel() for p in stego]))
            rs, spa = attacks.rs(stego), attacks.spa(stego)
            print(f"      {name}: LSB replaced in {share:.0%}: chi-square p {chi:.3f}, RS {rs:.3f}, SPA {spa:.3f}")
            if share == 0.0:
                untouched = rs, spa
            elif share == 1.0:
                check(chi > 0.9, f"{name}: chi-square catches 100 % replacement")
                check(spa > 0.8, f"{name}: SPA estimates more than 80 % at 100 %")
                check(rs > 0.8, f"{name}: RS estimates more than 80 % at 100 %")
            else:
                tolerance = 0.12 if name.endswith(".wav") else 0.06
                check(abs(rs - untouched[0] - share) < tolerance,
                      f"{name}: RS rises by {share:.0%} within {tolerance}")
                check(abs(spa - untouched[1] - share) < tolerance,
                      f"{name}: SPA rises by {share:.0%} within {tolerance}")


def changed_coefficients(coefficients, change):
    result = copy.copy(coefficients)
    result.components = []
    for table, blocks in coefficients.components:
        blocks = blocks.copy()
        ac = blocks.reshape(-1, 64)[:, 1:]
        change(ac)
        blocks.reshape(-1, 64)[:, 1:] = ac
        result.components.append((table, blocks))
    return result


def jsteg(ac):
    chosen = (ac != 0) & (ac != 1)
    ac[chosen] = (ac[chosen] & ~1) | RNG.integers(0, 2, ac.shape)[chosen]


def f5_half(ac):
    chosen = (ac != 0) & (RNG.random(ac.shape) < 0.5)
    ac[chosen] -= np.sign(ac[chosen])


def plus_minus_one(ac):
    chosen = RNG.random(ac.shape) < 0.1
    ac[chosen] += RNG.choice([-1, 1], ac.shape)[chosen]


def jpeg(carriers):
    for name in sorted(os.listdir(os.path.join(carriers, "jpg")))[:3]:
        path = os.path.join(carriers, "jpg", name)
        cover = attacks.JpegCoefficients(path, attacks.jpeg_helper())
        f5_cover, dist_cover = attacks.calibration(cover)
        chi = attacks.chi_square(changed_coefficients(cover, jsteg).ac_values(), exclude_zero_one=True)
        f5, _ = attacks.calibration(changed_coefficients(cover, f5_half))
        _, dist = attacks.calibration(changed_coefficients(cover, plus_minus_one))
        print(f"      {name}: untouched calib_f5 {f5_cover:.3f}, calib_dist {dist_cover:.3f}; "
              f"JSteg chi-square p {chi:.3f}; F5 50 % calib_f5 {f5:.3f}; +-1 10 % calib_dist {dist:.3f}")
        check(chi > 0.5, f"{name}: chi-square catches JSteg at 100 %")
        check(abs(f5 - f5_cover - 0.5) < 0.15, f"{name}: calib_f5 rises by 50 % shrinkage within 0.15")
        check(dist > dist_cover, f"{name}: calib_dist rises under 10 % +-1 changes")
        if attacks.have_outguess():
            outguess(path, name)


def outguess(path, name):
    with tempfile.TemporaryDirectory(prefix="zorvane-validate-") as work:
        bits = attacks.outguess_capacity_bits(path, work)
        estimates = [attacks.outguess_blockiness(path)]
        for share in (0.25, 0.75):
            message = os.path.join(work, "message.bin")
            with open(message, "wb") as f:
                f.write(os.urandom(int(share * bits / 8)))
            target = os.path.join(work, "stego.jpg")
            subprocess.run(["outguess", "-k", "validate", "-d", message, path, target],
                           check=True, capture_output=True)
            estimates.append(attacks.outguess_blockiness(target))
        print(f"      {name}: blockiness untouched {estimates[0]:.3f}, outguess 25 % {estimates[1]:.3f}, "
              f"75 % {estimates[2]:.3f}")
        check(estimates[0] < estimates[1] < estimates[2], f"{name}: blockiness rises with outguess's message")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: validate.py CARRIERS")
    samples(sys.argv[1])
    jpeg(sys.argv[1])
    print(f"\n{len(failures)} failed" if failures else "\nall checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
