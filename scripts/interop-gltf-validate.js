// Runs the official glTF validator over the files given on the command line and prints one
// summary line per file: errors, warnings, infos, hints, and the first messages of each kind
// above hints. Exit status 1 when any file has errors or warnings (infos, such as an extension the
// validator does not know, are allowed). Used by scripts/interop-gltf.
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function validate(file) {
  const bytes = new Uint8Array(fs.readFileSync(file));
  const folder = path.dirname(file);
  const report = await validator.validateBytes(bytes, {
    uri: path.basename(file),
    externalResourceFunction: (uri) => new Promise((resolve, reject) => {
      fs.readFile(path.join(folder, decodeURIComponent(uri)), (err, data) => err ? reject(err.toString()) : resolve(new Uint8Array(data)));
    }),
  });
  const i = report.issues;
  console.log(`${path.basename(file)}: ${i.numErrors} errors, ${i.numWarnings} warnings, ${i.numInfos} infos, ${i.numHints} hints`);
  for (const m of i.messages.filter((m) => m.severity < 3).slice(0, 8))
    console.log(`    ${['error', 'warning', 'info'][m.severity]} ${m.code} ${m.pointer || ''}: ${m.message}`);
  return i.numErrors + i.numWarnings;
}

(async () => {
  let problems = 0;
  for (const file of process.argv.slice(2)) problems += await validate(file);
  process.exit(problems > 0 ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(2); });
