// Pattern masks for identifiers typed by the user. In a pattern "U" is a letter (turned upper case),
// "A" a letter or digit, "0" a digit; any other character is inserted as it stands. Characters that do
// not fit their place are dropped.

const SLOTS: Record<string, RegExp> = { U: /[a-z]/i, A: /[a-z0-9]/i, '0': /[0-9]/ };

export function applyMask(pattern: string, value: string): string {
  const input = [...value.replace(/\s+/g, '')];
  let output = '';
  let next = 0;
  for (const slot of pattern) {
    if (next >= input.length) break;
    const accepts = SLOTS[slot];
    if (!accepts) {
      output += slot;
      continue;
    }
    while (next < input.length && !accepts.test(input[next])) next += 1;
    if (next >= input.length) break;
    const character = input[next];
    output += slot === 'U' ? character.toUpperCase() : character;
    next += 1;
  }
  return output.trimEnd();
}

/** "DE89 3704 0044 0532 0130 00". */
export function iban(value: string): string {
  return applyMask('UU00 AAAA 0000 0000 0000 00', value);
}

/** Social-insurance number: "65 170839 J 00 3". */
export function socialId(value: string): string {
  return applyMask('AA AAAAAA A AA A', value).toUpperCase();
}
