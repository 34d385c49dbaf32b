// IBANs per ISO 13616 with the registry's country formats and MOD 97-10, through ibantools.
import { friendlyFormatIBAN, isValidIBAN } from 'ibantools';
import { texts } from '../pipeline/texts';

const DOMESTIC = 'DE';

/** The validator of the "iban" format; `value` is already without blanks and upper case. */
export function iban({ allowForeign = false }: { allowForeign?: boolean } = {}) {
  return (value: string): string | undefined => {
    if (!isValidIBAN(value)) return texts().noValidIBAN();
    if (!allowForeign && !value.startsWith(DOMESTIC)) return texts().unfortunalyWeOnlySupportDomesticIBAN();
    return undefined;
  };
}

const DOMESTIC_MASK = 'UU00 0000 0000 0000 0000 00';
const SLOT: Record<string, RegExp> = { U: /^[A-Za-z]$/, '0': /^[0-9]$/ };

/** Lays the text into the German pattern, stopping at the first character that does not fit. */
function domesticMask(value: string): string {
  let shown = '';
  let next = 0;
  for (const slot of DOMESTIC_MASK) {
    if (next >= value.length) break;
    const accepts = SLOT[slot];
    if (!accepts) {
      shown += slot;
      continue;
    }
    if (!accepts.test(value[next])) break;
    shown += value[next].toUpperCase();
    next += 1;
  }
  return shown.trimEnd();
}

function isForeign(value: string): boolean {
  return /^[A-Z]{2}/.test(value) && !value.startsWith(DOMESTIC);
}

/**
 * Display value of an IBAN. German ones are masked while typed; other countries' BBANs hold letters and
 * other lengths, so they are shown whole in groups of four.
 */
export function ibanMask(value: string): string {
  if (isForeign(value)) return friendlyFormatIBAN(value) ?? value;
  return domesticMask(value);
}
