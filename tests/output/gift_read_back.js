// Reads a GIFT file with gift-pegjs and prints one line per question, its fields between
// tabs: "Category", path; or "Numerical", title, stem, answer, tolerance.
// Usage: node gift_read_back.js NODE_MODULES FILE
'use strict';
const path = require('path');
const fs = require('fs');
const gift = require(path.join(process.argv[2], 'gift-pegjs'));
const questions = gift.parse(fs.readFileSync(process.argv[3], 'utf8'));
const lines = questions.map((question) => {
  if (question.type === 'Category') return ['Category', question.title].join('\t');
  if (question.type !== 'Numerical') return [question.type, question.title].join('\t');
  return [question.type, question.title, question.stem.text, String(question.choices.number),
    String(question.choices.range)].join('\t');
});
process.stdout.write(lines.map((line) => line + '\n').join(''));
