// Rules for the parts of a manually entered address. Strict rules apply unless a tolerant entry is
// asked for; a foreign address relaxes what German conventions alone demand.
import { texts } from '../pipeline/texts';

export interface AddressPartOptions {
  isStrict?: boolean;
  isForeignCountry?: boolean;
}

type PartRule = (value: string) => string | undefined;

const ONLY_DIGITS = /^\d+$/;

export function houseNumber({ isStrict = true }: AddressPartOptions = {}): PartRule {
  return (value) => {
    if (!isStrict) return undefined;
    if (value === '') return texts().tooShortHouseNumber();
    if (value.length > 4) return texts().tooLongHouseNumber();
    if (!ONLY_DIGITS.test(value)) return texts().noValidHouseNumber();
    return undefined;
  };
}

export function numberAddition({ isStrict = true }: AddressPartOptions = {}): PartRule {
  return (value) => (isStrict && value.length >= 6 ? texts().tooLongNumberAddition() : undefined);
}

export function supplement({ isStrict = true }: AddressPartOptions = {}): PartRule {
  return (value) => (isStrict && value.length >= 25 ? texts().tooLongSupplement() : undefined);
}

export function street({ isStrict = true, isForeignCountry = false }: AddressPartOptions = {}): PartRule {
  return (value) => {
    if (!isForeignCountry) {
      if (value === '') return texts().noValidStreet();
      return value.length < 2 ? texts().tooShortStreet() : undefined;
    }
    return isStrict && value.length < 2 ? texts().tooShortStreet() : undefined;
  };
}

export function zip({ isStrict = true, isForeignCountry = false }: AddressPartOptions = {}): PartRule {
  return (value) => {
    if (isForeignCountry) {
      if (!isStrict) return undefined;
      if (value === '') return texts().noValidZip();
      return value.length > 12 ? texts().tooLongZip() : undefined;
    }
    if (isStrict && value === '') return texts().noValidZip();
    if (value.length < 5) return texts().tooShortZip();
    if (value.length > 5) return texts().tooLongZip();
    return ONLY_DIGITS.test(value) ? undefined : texts().noValidZip();
  };
}

/** Compared exactly: the codes (and two names) the state picker and older answers use. */
export const GERMAN_STATE_CODES: readonly string[] = [
  'BW',
  'BY',
  'BE',
  'Berlin',
  'BB',
  'HB',
  'HH',
  'HE',
  'MV',
  'NI',
  'NDS',
  'NW',
  'NRW',
  'RP',
  'SL',
  'SN',
  'ST',
  'SA',
  'SH',
  'TH',
  'Thüringen',
];

export function state({ isStrict = true, isForeignCountry = false }: AddressPartOptions = {}): PartRule {
  return (value) => {
    if (!isForeignCountry) {
      if (isStrict) return GERMAN_STATE_CODES.includes(value) ? undefined : texts().noValidGermanState();
      if (value === '') return texts().noValidGermanState();
    }
    return value.length < 25 ? undefined : texts().tooLongState();
  };
}
