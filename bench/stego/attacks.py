# SPDX-License-Identifier: MIT
"""Targeted attacks on steganography, written anew from the published papers.

Samples (BMP, PNG, WAV):
  chi_square   Westfeld & Pfitzmann 1999, "Attacks on steganographic systems":
               p-value that the pairs of values (2k, 2k+1) are equally frequent,
               as replacing the least significant bit makes them. Near 1 means
               "looks like LSB replacement".
  rs           Fridrich, Goljan & Du 2001, "Reliable detection of LSB
               steganography in color and grayscale images": estimated share of
               samples carrying a message (0 for a clean cover).
  spa          Dumitrescu, Wu & Wang 2003, "Detection of LSB steganography via
               sample pair analysis": the same estimate from pairs of
               neighbouring samples.

JPEG (quantized DCT coefficients, read by jpeg_coefficients.c):
  chi_square   the same test on the AC coefficients, values 0 and 1 left out.
  calib_f5     Fridrich, Goljan & Hogea 2002, "Steganalysis of JPEG images:
               breaking the F5 algorithm": the cover's histogram of the modes
               (1,2), (2,1), (2,2) is estimated from the picture decompressed,
               cropped by 4 pixels and compressed again with the same table;
               the share of changed coefficients beta follows by least squares.
               Any change that turns values of 1 into 0 or 2 raises it, so it
               answers to +-1 changes too, not only to F5's.
  calib_dist   how far the histogram of those modes (values -9..9) lies from
               its calibrated estimate (sum of |H - h| over sum of h): larger
               when anything moved the coefficients, whatever the method.
  blockiness   Fridrich, Goljan & Hogea 2002, "Attacking the OutGuess":
               blockiness of the decompressed picture against that of its
               calibrated estimate, in units of the rise that a full outguess
               message gives the estimate; about the share of outguess's
               capacity in use. Needs outguess.

Each estimate is a number for one file; bench/stego/compare.py sets them beside
the untouched carriers.
"""

import json
import os
import re
import struct
import subprocess
import sys
import tempfile

import numpy as np
import scipy.fft
import scipy.io.wavfile
import scipy.stats
from PIL import Image, JpegImagePlugin

HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------- reading


def read_planes(path):
    """The samples of a BMP, PNG or WAV file: a list of 2-D arrays (one per colour
    channel, alpha left out) or of 1-D arrays (one per sound channel), as int64."""
    if path.lower().endswith(".wav"):
        _, data = scipy.io.wavfile.read(path)
        data = data.astype(np.int64)
        if data.ndim == 1:
            return [data]
        return [data[:, c] for c in range(data.shape[1])]
    with Image.open(path) as image:
        if image.mode in ("I;16", "I;16B", "I"):
            return [np.asarray(image, dtype=np.int64)]
        array = np.asarray(image).astype(np.int64)
    if array.ndim == 2:
        return [array]
    channels = 3 if array.shape[2] >= 3 else 1
    return [array[:, :, c] for c in range(channels)]


class JpegCoefficients:
    """The quantized DCT coefficients of every component, blocks as [rows, columns, 8, 8]."""

    def __init__(self, path, helper):
        raw = subprocess.run([helper, path], check=True, capture_output=True).stdout
        if raw[:4] != b"ZJC1":
            raise ValueError(f"{path}: not read by {helper}")
        (count,) = struct.unpack_from("<I", raw, 4)
        offset = 8
        self.components = []
        for _ in range(count):
            rows, columns = struct.unpack_from("<II", raw, offset)
            offset += 8
            table = np.frombuffer(raw, dtype="<u2", count=64, offset=offset).reshape(8, 8)
            offset += 128
            n = rows * columns * 64
            blocks = np.frombuffer(raw, dtype="<i2", count=n, offset=offset)
            offset += 2 * n
            self.components.append(
                (table.astype(np.int64), blocks.reshape(rows, columns, 8, 8).astype(np.int64))
            )

    def ac_values(self):
        values = []
        for _, blocks in self.components:
            ac = blocks.reshape(-1, 64)[:, 1:]
            values.append(ac.ravel())
        return np.concatenate(values)

    def nonzero_ac(self):
        return int(np.count_nonzero(self.ac_values()))


def jpeg_helper():
    return os.environ.get("ZORVANE_JPEG_COEFFICIENTS", os.path.join(HERE, "jpeg_coefficients"))


# ---------------------------------------------------------------- chi-square


def chi_square(values, exclude_zero_one=False):
    """p-value of the pairs-of-values test over all given values."""
    values = np.asarray(values, dtype=np.int64).ravel()
    if exclude_zero_one:
        values = values[(values != 0) & (values != 1)]
    low = values.min()
    counts = np.bincount(values - low)
    # Pair (2k, 2k+1) whatever the sign: shift so that the first bin is even.
    if low % 2 != 0:
        counts = np.concatenate(([0], counts))
    if counts.size % 2 != 0:
        counts = np.concatenate((counts, [0]))
    even, odd = counts[0::2].astype(float), counts[1::2].astype(float)
    expected = (even + odd) / 2
    used = expected > 4  # the test's approximation needs enough in each category
    if used.sum() < 2:
        return float("nan")
    statistic = float(((even[used] - expected[used]) ** 2 / expected[used]).sum())
    return float(scipy.stats.chi2.sf(statistic, used.sum() - 1))


# ---------------------------------------------------------------- RS analysis


def _groups(plane):
    """Groups of 4 neighbouring samples along rows (or along the sound)."""
    if plane.ndim == 1:
        n = plane.size // 4 * 4
        return plane[:n].reshape(-1, 4)
    columns = plane.shape[1] // 4 * 4
    return plane[:, :columns].reshape(-1, 4)


def _flip(x):
    return x ^ 1


def _shifted_flip(x):
    return ((x + 1) ^ 1) - 1


def _regular_singular(groups, flip):
    """Shares of regular and singular groups under the mask [0, 1, 1, 0]."""
    smoothness = np.abs(np.diff(groups, axis=1)).sum(axis=1)
    flipped = groups.copy()
    flipped[:, 1:3] = flip(flipped[:, 1:3])
    after = np.abs(np.diff(flipped, axis=1)).sum(axis=1)
    n = groups.shape[0]
    return (after > smoothness).sum() / n, (after < smoothness).sum() / n


def rs(planes):
    """Estimated share of samples that carry a message, averaged over the planes."""
    estimates, weights = [], []
    for plane in planes:
        groups = _groups(plane)
        if groups.shape[0] == 0:
            continue
        r_m, s_m = _regular_singular(groups, _flip)
        r_nm, s_nm = _regular_singular(groups, _shifted_flip)
        inverted = groups ^ 1
        r_m1, s_m1 = _regular_singular(inverted, _flip)
        r_nm1, s_nm1 = _regular_singular(inverted, _shifted_flip)
        d0, d1 = r_m - s_m, r_m1 - s_m1
        dn0, dn1 = r_nm - s_nm, r_nm1 - s_nm1
        a = 2 * (d1 + d0)
        b = dn0 - dn1 - d1 - 3 * d0
        c = d0 - dn0
        if a == 0:
            z = -c / b if b != 0 else 0.0
        else:
            disc = b * b - 4 * a * c
            if disc < 0:
                disc = 0.0
            roots = ((-b + np.sqrt(disc)) / (2 * a), (-b - np.sqrt(disc)) / (2 * a))
            z = min(roots, key=abs)
        estimates.append(z / (z - 0.5))
        weights.append(groups.shape[0])
    return float(np.average(estimates, weights=weights)) if estimates else float("nan")


# ---------------------------------------------------------------- sample pair analysis


def _pairs(plane):
    if plane.ndim == 1:
        return [(plane[:-1], plane[1:])]
    return [
        (plane[:, :-1].ravel(), plane[:, 1:].ravel()),
        (plane[:-1, :].ravel(), plane[1:, :].ravel()),
    ]


def spa(planes):
    """Estimated share of samples that carry a message, from all neighbouring pairs.

    With s <= l the two values of a pair, C_m holds the pairs with
    floor(l/2) - floor(s/2) = m, D_n those with l - s = n, and of the pairs with an
    odd difference n, Y_n those with s even and X_n those with s odd. In a cover
    X_n and Y_n are about equally large; replacing the least significant bit of a
    share p of the samples moves pairs between them in a known way, which gives
    (summed over all m) the quadratic
      (2|C_0| - |C_{j+1}|) p^2/4 - (2|D_0| - |D_{2j+2}| + 2 sum(Y - X)) p/2
        + sum(Y - X) = 0
    in the counts of the picture at hand; p is its smaller root.
    """
    c_counts = d_counts = None
    x_total = y_total = 0
    for plane in planes:
        for first, second in _pairs(plane):
            small = np.minimum(first, second)
            large = np.maximum(first, second)
            diff = large - small
            trace = (large >> 1) - (small >> 1)
            c = np.bincount(trace)
            d = np.bincount(diff)
            c_counts = c if c_counts is None else _add(c_counts, c)
            d_counts = d if d_counts is None else _add(d_counts, d)
            odd = (diff & 1) == 1
            small_odd = (small & 1) == 1
            x_total += int((odd & small_odd).sum())
            y_total += int((odd & ~small_odd).sum())
    a = 2.0 * c_counts[0]
    yx = float(y_total - x_total)
    b = 2.0 * d_counts[0] + 2 * yx
    c = yx
    if a == 0:
        return float("nan")
    disc = b * b - 4 * a * c
    if disc < 0:
        disc = 0.0
    # a p^2 / 4 - b p / 2 + c = 0  <=>  a p^2 - 2 b p + 4 c = 0
    roots = ((b - np.sqrt(disc)) / a, (b + np.sqrt(disc)) / a)
    return float(min(roots, key=abs))


def _add(x, y):
    n = max(x.size, y.size)
    return np.pad(x, (0, n - x.size)) + np.pad(y, (0, n - y.size))


# ---------------------------------------------------------------- JPEG calibration

_DCT_MODES = ((0, 1), (1, 0), (1, 1))


def _block_dct(pixels):
    """Quantization-free DCT of every 8x8 block of a picture cut to whole blocks."""
    rows, columns = pixels.shape[0] // 8, pixels.shape[1] // 8
    blocks = pixels[: rows * 8, : columns * 8].reshape(rows, 8, columns, 8).swapaxes(1, 2)
    return scipy.fft.dctn(blocks - 128.0, type=2, axes=(2, 3), norm="ortho")


def _decompress(table, blocks):
    pixels = scipy.fft.idctn(blocks * table, type=2, axes=(2, 3), norm="ortho") + 128.0
    rows, columns = blocks.shape[:2]
    pixels = pixels.swapaxes(1, 2).reshape(rows * 8, columns * 8)
    return np.clip(np.round(pixels), 0, 255)


def calibrated_luminance(coefficients):
    """The luminance coefficients and their estimate from the picture cropped by 4."""
    table, blocks = coefficients.components[0]
    pixels = _decompress(table, blocks)
    estimate = np.round(_block_dct(pixels[4:, 4:]) / table).astype(np.int64)
    return table, blocks, estimate


def _mode_histograms(blocks, values):
    return np.array([[np.count_nonzero(blocks[:, :, k, l] == v) for v in values] for k, l in _DCT_MODES],
                    dtype=float)


def calibration(coefficients):
    _, blocks, estimate = calibrated_luminance(coefficients)
    values = np.arange(-9, 10)
    observed = _mode_histograms(blocks, values)
    # The crop leaves fewer blocks: scale the estimate to the same count.
    scale = blocks.shape[0] * blocks.shape[1] / (estimate.shape[0] * estimate.shape[1])
    cover = _mode_histograms(estimate, values) * scale
    zero = 9  # index of the value 0

    # F5: H(0) = h(0) + beta h(1), H(1) = (1 - beta) h(1) + beta h(2), |values| pooled.
    h = cover[:, zero:] + np.concatenate((cover[:, zero:zero + 1] * 0, cover[:, zero - 1::-1]), axis=1)
    big_h = observed[:, zero:] + np.concatenate((observed[:, zero:zero + 1] * 0, observed[:, zero - 1::-1]), axis=1)
    betas = []
    for mode in range(len(_DCT_MODES)):
        h0, h1, h2 = h[mode, 0], h[mode, 1], h[mode, 2]
        H0, H1 = big_h[mode, 0], big_h[mode, 1]
        denominator = h1 * h1 + (h2 - h1) ** 2
        if denominator > 0:
            betas.append((h1 * (H0 - h0) + (H1 - h1) * (h2 - h1)) / denominator)
    beta_f5 = float(np.mean(betas)) if betas else float("nan")

    distance = float(np.abs(observed - cover).sum() / cover.sum())
    return beta_f5, distance


# ---------------------------------------------------------------- outguess blockiness


def blockiness(path):
    """Sum of the jumps across the 8x8 block borders of the decoded luminance, per border pixel."""
    with Image.open(path) as image:
        grey = np.asarray(image.convert("L"), dtype=float)
    rows, columns = grey.shape
    across_rows = np.abs(grey[7:rows - 1:8, :] - grey[8::8, :]).sum()
    across_columns = np.abs(grey[:, 7:columns - 1:8] - grey[:, 8::8]).sum()
    count = grey[7:rows - 1:8, :].size + grey[:, 7:columns - 1:8].size
    return float((across_rows + across_columns) / count)


def outguess_capacity_bits(path, work):
    """Bits outguess can use in path: half its usable bits, as it checks before embedding."""
    probe = os.path.join(work, "probe.bin")
    with open(probe, "wb") as f:
        f.write(b"\0")
    result = subprocess.run(
        ["outguess", "-k", "calibration", "-s", "0", "-d", probe, path, os.path.join(work, "probe.jpg")],
        capture_output=True, text=True,
    )
    match = re.search(r"Extracting usable bits:\s+(\d+)", result.stderr + result.stdout)
    if not match:
        raise RuntimeError(f"outguess did not read {path}: {result.stderr.strip()}")
    return int(match.group(1)) // 2


def _outguess_full(source, target, work):
    """Embeds as long a random message as outguess accepts; returns False when none fits."""
    bits = outguess_capacity_bits(source, work)
    length = max(bits // 8 - 64, 1)
    message = os.path.join(work, "full.bin")
    for _ in range(6):
        with open(message, "wb") as f:
            f.write(os.urandom(length))
        result = subprocess.run(["outguess", "-k", "calibration", "-s", "0", "-d", message, source, target],
                                capture_output=True, text=True)
        if result.returncode == 0 and os.path.exists(target):
            return True
        length = length * 9 // 10
    return False


def outguess_blockiness(path):
    """Relative drop of the blockiness slope: 1 - S1 / S0.

    S1 is how much a full outguess message raises the blockiness of the picture
    at hand, S0 how much it raises that of the calibrated cover estimate (the
    picture decompressed, cropped by 4 pixels and compressed again with its own
    tables). Coefficients that already carry a message are partly turned back by
    the second message, so the slope drops in proportion to the message length:
    about 0 for a cover, more the more of outguess's capacity is in use.
    """
    with tempfile.TemporaryDirectory(prefix="zorvane-blockiness-") as work:
        with Image.open(path) as image:
            tables = image.quantization
            sampling = JpegImagePlugin.get_sampling(image)
            rgb = image.convert("RGB")
        cropped = rgb.crop((4, 4, rgb.width, rgb.height))
        estimate = os.path.join(work, "estimate.jpg")
        options = {"qtables": tables}
        if sampling >= 0:
            options["subsampling"] = sampling
        cropped.save(estimate, **options)
        estimate_full = os.path.join(work, "estimate-full.jpg")
        image_full = os.path.join(work, "image-full.jpg")
        if not _outguess_full(estimate, estimate_full, work) or not _outguess_full(path, image_full, work):
            return float("nan")
        s0 = blockiness(estimate_full) - blockiness(estimate)
        s1 = blockiness(image_full) - blockiness(path)
        return float(1 - s1 / s0) if s0 > 0 else float("nan")


def have_outguess():
    from shutil import which
    return which("outguess") is not None


# ---------------------------------------------------------------- one file


def analyse(path, with_blockiness=True):
    """Every attack that fits the file's kind, as a dict of numbers."""
    if path.lower().endswith((".jpg", ".jpeg")):
        coefficients = JpegCoefficients(path, jpeg_helper())
        result = {"chi_square": chi_square(coefficients.ac_values(), exclude_zero_one=True)}
        result["calib_f5"], result["calib_dist"] = calibration(coefficients)
        if with_blockiness and have_outguess():
            result["blockiness"] = outguess_blockiness(path)
        return result
    planes = read_planes(path)
    return {
        "chi_square": chi_square(np.concatenate([p.ravel() for p in planes])),
        "rs": rs(planes),
        "spa": spa(planes),
    }


def main(argv):
    if len(argv) < 2:
        print("usage: attacks.py FILE...  (BMP, PNG, WAV or JPEG)", file=sys.stderr)
        return 2
    for path in argv[1:]:
        print(json.dumps({"file": path, **analyse(path)}))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
