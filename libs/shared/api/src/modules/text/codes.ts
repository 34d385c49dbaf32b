// Parsers of the login code and the activation code. Both keep their last output to tell a deletion
// from typing: deleting the hyphen they inserted also deletes the character before it, as the user
// would otherwise be stuck in front of a hyphen that comes back at once.

interface Typed {
  isDeletion: boolean;
  raw: string;
  formatted: string;
}

export interface ParsedLoginCode extends Typed {
  submit: string;
}

export interface ParsedActivationCode extends Typed {
  complete: boolean;
}

function groupsOfFour(text: string): string {
  return (text.match(/.{1,4}/gu) ?? []).join('-');
}

/** The characters kept, with the last one dropped when only an inserted hyphen was deleted. */
function keptCharacters(input: string, last: Typed, notKept: RegExp): Pick<Typed, 'isDeletion' | 'raw'> {
  const isDeletion = input.length < last.formatted.length;
  let raw = input.replace(notKept, '');
  if (isDeletion && raw.length === last.raw.length) raw = raw.slice(0, -1);
  return { isDeletion, raw };
}

/** Letters in groups of four joined by "-"; a hyphen typed after a full group stays. */
export function loginCodeParser(): (input: string) => ParsedLoginCode {
  let last: ParsedLoginCode = { isDeletion: false, raw: '', formatted: '', submit: '' };
  return (input) => {
    const { isDeletion, raw } = keptCharacters(input, last, /\P{L}/gu);
    const submit = groupsOfFour(raw);
    const hyphenKept = input.endsWith('-') && raw.length > 0 && raw.length % 4 === 0;
    last = { isDeletion, raw, formatted: hyphenKept ? `${submit}-` : submit, submit };
    return last;
  };
}

const ACTIVATION_CODE_LENGTH = 12;
/** Twelve characters in three groups of four. */
export const ACTIVATION_CODE_SHOWN_LENGTH = 14;

/** Letters and digits in three groups of four; the hyphen after a full group is shown at once. */
export function activationCodeParser(): (input: string) => ParsedActivationCode {
  let last: ParsedActivationCode = { isDeletion: false, raw: '', formatted: '', complete: false };
  return (input) => {
    const { isDeletion, raw } = keptCharacters(input, last, /[^\p{L}\p{N}]/gu);
    const grouped = groupsOfFour(raw);
    const formatted = raw.length === 4 || raw.length === 8 ? `${grouped}-` : grouped;
    last = { isDeletion, raw, formatted, complete: raw.length === ACTIVATION_CODE_LENGTH };
    return last;
  };
}
