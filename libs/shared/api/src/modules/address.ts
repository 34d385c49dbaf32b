// An address answer: picked from the suggestions (or given as a record), never just typed.
import { required } from './pipeline/basics';
import { property, serial, updateProperty } from './pipeline/decorators';
import { createPipeline } from './pipeline/pipeline';
import { serverCheck } from './pipeline/serverCheck';
import { texts } from './pipeline/texts';
import type { ValidationPipelineGenerator } from './pipeline/types';
import type { Address } from './requests';

export interface ParsedAddressData {
  /** One-line text of the address. */
  valueText: string;
  address?: Address;
  // A picked suggestion keeps these.
  id?: string;
  title?: string;
  subTitle?: string;
}

export interface ParsedAddress {
  raw: string;
  address?: ParsedAddressData;
}

const TRIMMED_FIELDS = [
  'city',
  'street',
  'country',
  'countryLong',
  'number',
  'numberAddition',
  'supplement',
  'state',
  'zip',
] as const satisfies readonly (keyof Address)[];

/** "Hauptstraße 5, 10115 Berlin"; without a street "10115 Berlin". */
export function shortAddressLine({ street, number, zip, city }: Address): string {
  const parts: string[] = [];
  if (street) parts.push(...(number ? [street, `${number},`] : [`${street},`]));
  if (zip) parts.push(zip);
  if (city) parts.push(city);
  return parts.join(' ');
}

const trimField = (value: unknown) => (typeof value === 'string' ? value.trim() : value);
const trimAddress = (address: Address) =>
  TRIMMED_FIELDS.reduce<Address>((trimmed, field) => updateProperty(field, trimField)(trimmed) as Address, address);

/**
 * Abroad the house number is part of the street line (the manual entry has no field for it), so only
 * a German address must name it.
 */
export function isForeignAddress({ country, countryLong }: Address): boolean {
  if (country) return country.toLowerCase() !== 'de';
  return Boolean(countryLong) && countryLong !== 'Deutschland';
}

function isParsedAddressData(input: object): input is ParsedAddressData {
  return typeof (input as ParsedAddressData).valueText === 'string' && (input as ParsedAddressData).valueText !== '';
}

function parseAddress(input: string | Address | ParsedAddressData | null | undefined): ParsedAddress {
  if (!input || typeof input !== 'object') return { raw: input ?? '', address: undefined };
  if (isParsedAddressData(input)) {
    const data = input.address ? { ...input, address: trimAddress(input.address) } : { ...input };
    return { raw: data.valueText, address: data };
  }
  const address = trimAddress(input);
  return { raw: shortAddressLine(address), address: { valueText: shortAddressLine(address), address } };
}

export const address: ValidationPipelineGenerator = (request) =>
  createPipeline()
    .parse(parseAddress)
    .format(property('raw'))
    .submit(property('address'))
    .validate(
      serial(
        property('raw', required),
        property('address', (data: ParsedAddressData | undefined) => {
          if (!data) return texts().pleaseChooseOneOfTheSuggestions();
          if (!data.address) return texts().requiredField();
          const hasNumber = Boolean(data.address.number) || isForeignAddress(data.address);
          return hasNumber ? undefined : texts().pleaseTypeInYourHouseNumber();
        }),
        request.checkType && property('address', serverCheck({ type: request.checkType })),
      ),
    );
