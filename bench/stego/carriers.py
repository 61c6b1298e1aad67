# SPDX-License-Identifier: MIT
"""Makes the carriers of the comparison from photos and recordings that Debian ships.

  carriers.py OUT_FOLDER

Pictures: the photos of lomiri-wallpapers-16.04 (/usr/share/backgrounds; the one
computer-drawn picture of the package left out), scaled down to 1024 pixels wide
with a Lanczos filter, which removes the traces of their own JPEG compression as
the usual steganalysis sets do (and keeps steghide's run time bearable), then written as 24-bit BMP, 8-bit RGB PNG and JPEG
of quality 75 with the standard tables and 4:2:0 (outguess writes quality 75).
Sounds: the eight speech recordings of alsa-utils (/usr/share/sounds/alsa, 16-bit
48 kHz mono, 1.3 to 1.5 s each; the test noise left out), unchanged. (The
recordings of sound-icons were tried and left out: a few thousand samples with
nearly as many distinct values leave too few pairs of values for these attacks.) For the speed runs: a 12-megapixel picture (4000 x 3000, cut from
the largest photo) in every picture format, and a 10-minute 16-bit 48 kHz mono WAV
of the eight recordings one after the other, repeated (sox).
"""

import glob
import os
import subprocess
import sys

from PIL import Image

PHOTO_FOLDER = "/usr/share/backgrounds"
PHOTOS = [
    "Bridge_by_Sander_Klootwijk.jpg",
    "Dragonfly_by_Bolly.jpg",
    "Picture_0B_by_freespace.jpg",
    "Picture_1A_by_freespace.jpg",
    "Wine_by_Jakkub_Mede.jpg",
    "aitzgorri_by_Aitzol_Berasategi.jpg",
    "analogpattern_by_Peter_Nerlich.jpg",
    "free_by_Peter_Nerlich.jpg",
    "friends_by_Aitzol_Berasategi.jpg",
    "greentock_by_Peter_Nerlich.jpg",
    "life_by_Aitzol_Berasategi.jpg",
    "picosdeeuropa_by_Aitzol_Berasategi.jpg",
    "seeding_by_Clements_Engelhardt.jpg",
    "sunset_by_Aitzol_Berasategi.jpg",
]
LARGE_PHOTO = "Dragonfly_by_Bolly.jpg"
SPEECH = sorted(set(glob.glob("/usr/share/sounds/alsa/*.wav")) - {"/usr/share/sounds/alsa/Noise.wav"})
WIDTH = 512


def short_name(path):
    return os.path.splitext(os.path.basename(path))[0].split("_by_")[0].lower().replace("_", "-")


def make(out):
    for kind in ("bmp", "png", "jpg", "wav", "large"):
        os.makedirs(os.path.join(out, kind), exist_ok=True)
    for photo in PHOTOS:
        path = os.path.join(PHOTO_FOLDER, photo)
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: apt-get install lomiri-wallpapers-16.04")
        with Image.open(path) as image:
            image = image.convert("RGB")
            height = round(WIDTH * image.height / image.width)
            small = image.resize((WIDTH, height), Image.LANCZOS)
        name = short_name(path)
        for kind in ("bmp", "png", "jpg"):
            small.save(os.path.join(out, kind, f"{name}.{kind}"),
                       **({"quality": 75, "subsampling": 2} if kind == "jpg" else {}))
    sounds = SPEECH
    if not sounds:
        sys.exit("/usr/share/sounds/alsa is empty: apt-get install alsa-utils")
    for sound in sounds:
        target = os.path.join(out, "wav", short_name(sound) + ".wav")
        subprocess.run(["sox", sound, "-b", "16", "-e", "signed-integer", target], check=True)

    with Image.open(os.path.join(PHOTO_FOLDER, LARGE_PHOTO)) as image:
        image = image.convert("RGB")
        left, top = (image.width - 4000) // 2, (image.height - 3000) // 2
        large = image.crop((left, top, left + 4000, top + 3000))
    for kind in ("bmp", "png", "jpg"):
        large.save(os.path.join(out, "large", f"12mp.{kind}"),
                   **({"quality": 75, "subsampling": 2} if kind == "jpg" else {}))

    # All recordings at 48 kHz mono, one after the other, repeated to 10 minutes.
    pieces = []
    for i, sound in enumerate(sounds):
        piece = os.path.join(out, "large", f"piece-{i}.wav")
        subprocess.run(["sox", sound, "-r", "48000", "-c", "1", "-b", "16", piece], check=True)
        pieces.append(piece)
    joined = os.path.join(out, "large", "joined.wav")
    subprocess.run(["sox", *pieces, joined], check=True)
    subprocess.run(["sox", joined, os.path.join(out, "large", "10min.wav"),
                    "repeat", "200", "trim", "0", "600"], check=True)
    for path in pieces + [joined]:
        os.remove(path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: carriers.py OUT_FOLDER")
    make(sys.argv[1])
