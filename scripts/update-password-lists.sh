#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates assets/passwords/password-lists.tar.xz, the word lists and keyboard maps
# that the rule for sealed passwords guesses with, from the zxcvbn-ts language packs
# (MIT; see assets/passwords/NOTICE.md). Run by hand at development time only: it takes
# the packs from the npm registry into a scratch folder outside the tree. The build
# unpacks the archive; nothing is fetched when building or running.
#
#   scripts/update-password-lists.sh [scratch folder]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
scratch=${1:-$(mktemp -d)}
packs=(common en ar cs de es-es fi fr id it ja nl-be pl pt-br)

mkdir -p "$scratch/out"
cd "$scratch"
[[ -f package.json ]] || npm init -y >/dev/null
npm install --no-audit --no-fund --silent "${packs[@]/#/@zxcvbn-ts/language-}"

# words.txt: one line per word, sorted by its UTF-8 bytes: the word (lower case), a
# tab, its kind (p a common password, w a word, n a name, d a word of a passphrase
# list), a tab, its rank in the most frequent list that holds it (1 the most frequent).
# keyboards.txt: one line per key: the layout, the key, then its neighbours in a fixed
# order of directions, "-" where there is none, each as the key and its shifted form.
PACKS="${packs[*]}" node - "$scratch/out" <<'JS'
const fs = require('fs');
const out = process.argv[2];
// Longer lists are cut: their tail holds rare words that cost a guesser as much as
// random letters do, and would only swell the package.
const caps = { p: 100000, w: 30000, n: 20000, d: 100000 };
const kindOf = (name) => {
  if (/passwords/.test(name)) return 'p';
  if (/diceware/.test(name)) return 'd';
  if (/names/i.test(name)) return 'n';
  if (/wikipedia/.test(name)) return null;
  return 'w';
};
const best = new Map();
for (const pack of process.env.PACKS.split(' ')) {
  const module = require(`@zxcvbn-ts/language-${pack}`);
  for (const [name, list] of Object.entries(module.dictionary || {})) {
    const kind = kindOf(name);
    if (!kind || !Array.isArray(list)) continue;
    list.slice(0, caps[kind]).forEach((entry, index) => {
      const word = String(entry).toLowerCase();
      if (word.length < 2 || /[\t\n\r]/.test(word)) return;
      // Every word of a passphrase list is as likely as any other.
      const rank = kind === 'd' ? list.length : index + 1;
      const held = best.get(word);
      if (!held || rank < held.rank) best.set(word, { kind, rank });
    });
  }
}
const lines = [...best.entries()]
  .map(([word, { kind, rank }]) => [Buffer.from(word), `\t${kind}\t${rank}\n`])
  .sort((a, b) => Buffer.compare(a[0], b[0]))
  .map(([word, rest]) => word.toString() + rest);
fs.writeFileSync(`${out}/words.txt`, lines.join(''));

const graphs = require('@zxcvbn-ts/language-common').adjacencyGraphs;
let keys = '';
for (const layout of Object.keys(graphs).sort()) {
  if (layout === 'keypadMac') continue; // the keypad with "=" on top: keypad covers it
  for (const [key, neighbours] of Object.entries(graphs[layout])) {
    keys += [layout, key, ...neighbours.map((n) => n ?? '-')].join('\t') + '\n';
  }
}
fs.writeFileSync(`${out}/keyboards.txt`, keys);
JS

tar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner -C "$scratch/out" \
    -cJf "$root/assets/passwords/password-lists.tar.xz" words.txt keyboards.txt
ls -l "$root/assets/passwords/password-lists.tar.xz"
