// Writes sw.js into a built web folder: the files to keep offline and a
// version made of their contents, so a new build replaces the old cache.
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const dir = process.argv[2];
const core = ['./', 'index.html', 'page.js', 'manifest.webmanifest', 'kestrune.js', 'kestrune.wasm',
              'core.js', 'core.data', 'icons/kestrune-192.png', 'icons/kestrune-512.png'];
const later = ['720x1200.js', '720x1200.data', 'music.js', 'music.data'];
const hash = crypto.createHash('sha256');
for (const name of core.concat(later)) {
  if (name === './') continue;
  hash.update(name);
  hash.update(fs.readFileSync(path.join(dir, name)));
}
const template = fs.readFileSync(path.join(__dirname, 'sw.template.js'), 'utf8');
const worker = template.replace('@VERSION@', hash.digest('hex').slice(0, 16))
  .replace('@CORE@', JSON.stringify(core)).replace('@LATER@', JSON.stringify(later));
fs.writeFileSync(path.join(dir, 'sw.js'), worker);
